// SPDX-License-Identifier: GPL-3.0-or-later
// The rows Orca 43 and 48 read whole on a move of the focus: see RowReading.h.
#include "workarounds/RowReading.h"

#include <QLibraryInfo>
#include <QVersionNumber>

namespace tobrella::workarounds {

QAccessibleInterface* CellsTable(QAccessibleInterface* table) {
    return BridgeGivesCellsTheirTable() ? nullptr : table;
}

bool BridgeGivesCellsTheirTable() {
    // The bridge is a part of the Qt libraries loaded, not of the Qt the game was built with.
    static const bool gives = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return gives;
}

} // namespace tobrella::workarounds
