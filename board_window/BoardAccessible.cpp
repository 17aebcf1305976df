// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_window/BoardAccessible.h"

#include "board_window/BoardView.h"
#include "platform/AccessibleFactory.h"
#include "platform/Translated.h"
#include "workarounds/RowReading.h"
#include "workarounds/ScreenReaderEvents.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <array>

namespace tobrella {

namespace {

using platform::Text;
using platform::Translatable;
using platform::Translated;

// What screen readers say, in English exactly as they say it. Columns count from the left and
// rows from the top, in every language.
//: Screen-reader name of the board, a table of 8 columns and 8 rows of discs.
constexpr Text kBoard = Translatable("BoardAccessible", "Board");
//: Screen-reader header of a column of the board; %1 is its number, 1 at the left.
constexpr Text kColumn = Translatable("BoardAccessible", "Column %1");
//: Screen-reader header of a row of the board; %1 is its number, 1 at the top.
constexpr Text kRow = Translatable("BoardAccessible", "Row %1");
//: Screen-reader name of one cell: %1 its column (1 at the left), %2 its row (1 at the top),
//: %3 what it holds: "red", "yellow" or "empty".
constexpr Text kCell = Translatable("BoardAccessible", "Column %1, row %2: %3");
//: What a cell holds, read after its place: a red disc (player 1).
constexpr Text kRed = Translatable("BoardAccessible", "red");
//: What a cell holds, read after its place: a yellow disc (player 2).
constexpr Text kYellow = Translatable("BoardAccessible", "yellow");
//: What a cell holds, read after its place: no disc yet.
constexpr Text kEmpty = Translatable("BoardAccessible", "empty");
//: Said when a disc is dropped into, or the cursor moved onto, a column that has no room left;
//: %1 is the column's number, 1 at the left.
constexpr Text kFull = Translatable("BoardAccessible", "Column %1 is full");
//: Read after the winner message ("Player 1 Won!!!"): the four discs that made the line, each a
//: place written as "column %1 row %2" below.
constexpr Text kWinningLine = Translatable("BoardAccessible", "Four in a row: %1, %2, %3, %4");
//: One disc of the winning line: %1 its column (1 at the left), %2 its row (1 at the top).
constexpr Text kPlace = Translatable("BoardAccessible", "column %1 row %2");
//: Two things a screen reader says one after the other, such as the cell where a disc landed
//: and whose move it is now ("Next move player 1 (Red)"). Write the full stop your language uses.
constexpr Text kJoinedDescriptions = Translatable("BoardAccessible", "%1. %2");

QString OwnerName(Colour fillColour) {
    switch (OwnerOf(fillColour)) {
    case kPlayer1:
        return Translated(kRed);
    case kPlayer2:
        return Translated(kYellow);
    default:
        return Translated(kEmpty);
    }
}

// One disc as a table cell. Qt's accessibility cache owns it; the table deletes it.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardView* view, std::int16_t disc) : view_(view), disc_(disc) {}

    bool isValid() const override { return view_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_->window()->windowHandle(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return nullptr;
    }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text type) const override {
        switch (type) {
        case QAccessible::Name:
            return CellName(static_cast<std::int16_t>(columnIndex()),
                            static_cast<std::int16_t>(rowIndex()),
                            view_->Discs()[disc_].fillColour);
        case QAccessible::Description:
            return HasFocus() ? view_->FocusDescription() : QString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const QRect circle = view_->CircleOf(view_->Discs()[disc_]).toRect();
        return QRect(view_->mapToGlobal(circle.topLeft()), circle.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !view_->isVisible();
        state.focusable = true;
        state.focused = HasFocus();
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return disc_ % kColumns; }
    int rowIndex() const override { return disc_ / kColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return workarounds::CellsTable(parent()); }

private:
    bool HasFocus() const { return view_->FocusCell() == disc_; }

    QPointer<BoardView> view_;
    std::int16_t disc_;
};

// The board: children are the 64 cells in disc order, which is row by row from the top; a table
// read cell by cell (workarounds/RowReading.h).
class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView* view)
        : QAccessibleWidget(view, workarounds::kCellByCellTableRole, Translated(kBoard)) {}

    ~BoardAccessible() override {
        for (const CellId& cell : cells_) {
            if (cell.id != 0) {
                QAccessible::deleteAccessibleInterface(cell.id);
            }
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return kDiscCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kDiscCount) {
            return nullptr;
        }
        CellId& cell = cells_[index];
        // A cell whose disc changed is a new object, which screen readers speak when it gets
        // the focus, although it stands where the empty cell stood.
        const Player owner = OwnerOf(view()->Discs()[index].fillColour);
        if (cell.id != 0 && cell.owner != owner) {
            QAccessible::deleteAccessibleInterface(cell.id);
            cell.id = 0;
        }
        if (cell.id == 0) {
            cell.id = QAccessible::registerAccessibleInterface(
                new CellAccessible(view(), static_cast<std::int16_t>(index)));
            cell.owner = owner;
        }
        return QAccessible::accessibleInterface(cell.id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int index = 0; index < kDiscCount; ++index) {
            if (cells_[index].id != 0 &&
                QAccessible::accessibleInterface(cells_[index].id) == child) {
                return index;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = view()->mapFromGlobal(QPoint(x, y));
        const auto& discs = view()->Discs();
        for (int index = 0; index < kDiscCount; ++index) {
            if (view()->CircleOf(discs[index]).contains(point)) {
                return child(index);
            }
        }
        return nullptr;
    }

    // QAccessibleTableInterface: a board to read, nothing to select.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
            return nullptr;
        }
        return child(DiscIndex(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)));
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return Translated(kColumn).arg(column + 1);
    }
    QString rowDescription(int row) const override { return Translated(kRow).arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    void NotifyFocusCell(bool focusArrived) {
        const int index = view()->FocusCell();
        QAccessibleInterface* cell = child(index);
        const QAccessible::Id id = QAccessible::uniqueId(cell);
        if (!focusArrived && id == focusCellId_) {
            workarounds::NotifyDescriptionChanged(cell);
            return;
        }
        focusCellId_ = id;
        QAccessibleEvent event(view(), QAccessible::Focus);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }

private:
    BoardView* view() const { return static_cast<BoardView*>(widget()); }

    struct CellId {
        QAccessible::Id id = 0;
        Player owner = kEmptyCell; // whose disc the cell held when it was made
    };
    mutable std::array<CellId, kDiscCount> cells_{};
    QAccessible::Id focusCellId_ = 0; // the cell screen readers were last told of
};

} // namespace

QString CellName(std::int16_t x, std::int16_t y, Colour fillColour) {
    return Translated(kCell).arg(x + 1).arg(y + 1).arg(OwnerName(fillColour));
}

QString FullColumnNotice(std::int16_t x) {
    return Translated(kFull).arg(x + 1);
}

QString WinningLineNotice(const Line& line) {
    Line ordered = line;
    std::ranges::sort(
        ordered, [](const Cell& a, const Cell& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    const auto place = [](const Cell& cell) {
        return Translated(kPlace).arg(cell.x + 1).arg(cell.y + 1);
    };
    static_assert(kLineLength == 4, "the notice names four places");
    return Translated(kWinningLine)
        .arg(place(ordered[0]), place(ordered[1]), place(ordered[2]), place(ordered[3]));
}

QString JoinDescriptions(const QString& first, const QString& second) {
    return Translated(kJoinedDescriptions).arg(first, second);
}

void NotifyFocusCell(BoardView& view, bool focusArrived) {
    // Without a screen reader listening there is nobody to tell, and no need to build the cells.
    if (!QAccessible::isActive()) {
        return;
    }
    // Every BoardView is described by a BoardAccessible (InstallBoardAccessibility).
    if (auto* board =
            dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(&view))) {
        board->NotifyFocusCell(focusArrived);
    }
}

void InstallBoardAccessibility() {
    platform::DescribeAccessibleWith<BoardView, BoardAccessible>();
}

} // namespace tobrella
