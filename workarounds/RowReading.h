// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Orca 43 and 48 read the whole row of a table each time the focus moves to another row: of a
// table by role, and (Orca 48) of any cell that names its table, which Qt 6.8's AT-SPI bridge
// passes on (the TableCell interface) and Qt 6.4's does not. Nearly every move on the board
// would read eight cells. So the board is a group by role that still answers as a table, and
// its cells name no table where the bridge passes it on. The Qt that runs is checked; the
// versions between 6.4 and 6.8 were not tried.

#include <QAccessible>

namespace tobrella::workarounds {

// The role of a table whose cells are read one at a time.
inline constexpr QAccessible::Role kCellByCellTableRole = QAccessible::Grouping;

// What a cell of such a table answers for its table.
QAccessibleInterface* CellsTable(QAccessibleInterface* table);

// Whether the AT-SPI bridge of the Qt the player runs gives screen readers each table cell's
// table: Qt 6.8's does (Debian 13), Qt 6.4's does not (Debian 12).
bool BridgeGivesCellsTheirTable();

} // namespace tobrella::workarounds
