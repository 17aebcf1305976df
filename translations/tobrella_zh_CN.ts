<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BoardAccessible</name>
    <message>
        <source>Board</source>
        <extracomment>Screen-reader name of the board, a table of 8 columns and 8 rows of discs.</extracomment>
        <translation>棋盘</translation>
    </message>
    <message>
        <source>Column %1</source>
        <extracomment>Screen-reader header of a column of the board; %1 is its number, 1 at the left.</extracomment>
        <translation>第 %1 列</translation>
    </message>
    <message>
        <source>Row %1</source>
        <extracomment>Screen-reader header of a row of the board; %1 is its number, 1 at the top.</extracomment>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Column %1, row %2: %3</source>
        <extracomment>Screen-reader name of one cell: %1 its column (1 at the left), %2 its row (1 at the top), %3 what it holds: &quot;red&quot;, &quot;yellow&quot; or &quot;empty&quot;.</extracomment>
        <translation>第 %1 列，第 %2 行：%3</translation>
    </message>
    <message>
        <source>red</source>
        <extracomment>What a cell holds, read after its place: a red disc (player 1).</extracomment>
        <translation>红</translation>
    </message>
    <message>
        <source>yellow</source>
        <extracomment>What a cell holds, read after its place: a yellow disc (player 2).</extracomment>
        <translation>黄</translation>
    </message>
    <message>
        <source>empty</source>
        <extracomment>What a cell holds, read after its place: no disc yet.</extracomment>
        <translation>空</translation>
    </message>
    <message>
        <source>Column %1 is full</source>
        <extracomment>Said when a disc is dropped into, or the cursor moved onto, a column that has no room left; %1 is the column&apos;s number, 1 at the left.</extracomment>
        <translation>第 %1 列已满</translation>
    </message>
    <message>
        <source>Four in a row: %1, %2, %3, %4</source>
        <extracomment>Read after the winner message (&quot;Player 1 Won!!!&quot;): the four discs that made the line, each a place written as &quot;column %1 row %2&quot; below.</extracomment>
        <translation>四子连线：%1、%2、%3、%4</translation>
    </message>
    <message>
        <source>column %1 row %2</source>
        <extracomment>One disc of the winning line: %1 its column (1 at the left), %2 its row (1 at the top).</extracomment>
        <translation>第 %1 列第 %2 行</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <extracomment>Two things a screen reader says one after the other, such as the cell where a disc landed and whose move it is now (&quot;Next move player 1 (Red)&quot;). Write the full stop your language uses.</extracomment>
        <translation>%1。%2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Tobrella, four in a row for two players.
Qt&apos;s standard options, such as -platform and -style, work as well.</source>
        <extracomment>The first lines of --help, under the usage line.</extracomment>
        <translation>Tobrella，双人四子连珠。
也可使用 Qt 的标准选项，如 -platform 和 -style。</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <extracomment>--help&apos;s description of the option --help.</extracomment>
        <translation>显示此帮助并退出。</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <extracomment>--help&apos;s description of the option --version.</extracomment>
        <translation>显示版本并退出。</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <extracomment>A mistake on the command line: %1 is a word given that the game does not take.</extracomment>
        <translation>意外的参数“%1”。</translation>
    </message>
    <message>
        <source>%1: %2 See &apos;%1 --help&apos;.
</source>
        <extracomment>The one line on standard error after a mistake on the command line: %1 is the program&apos;s name, %2 the mistake, a sentence such as &quot;Unknown option &apos;x&apos;.&quot; from Qt&apos;s catalogue.</extracomment>
        <translation>%1: %2请参阅“%1 --help”。
</translation>
    </message>
    <message>
        <source>No display to open: neither DISPLAY nor WAYLAND_DISPLAY is set.</source>
        <extracomment>A mistake at the start, on standard error after &quot;tobrella: &quot;: the game needs a window system and the environment names none. DISPLAY and WAYLAND_DISPLAY are environment variables: keep them as they are.</extracomment>
        <translation>没有可打开的显示：DISPLAY 和 WAYLAND_DISPLAY 均未设置。</translation>
    </message>
    <message>
        <source>The display named by DISPLAY or WAYLAND_DISPLAY cannot be opened.</source>
        <extracomment>As above, when DISPLAY or WAYLAND_DISPLAY names a display but no window system answers there, for instance one that has ended or a name mistyped.</extracomment>
        <translation>无法打开 DISPLAY 或 WAYLAND_DISPLAY 所指定的显示。</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>New game</source>
        <extracomment>Menu item: clears the board and starts a new game at once.</extracomment>
        <translation>新游戏</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>Menu item: ends the program.</extracomment>
        <translation>退出</translation>
    </message>
    <message>
        <source>New game?</source>
        <extracomment>Asked after a win or a draw; Yes starts a new game, No ends the program.</extracomment>
        <translation>开始新游戏？</translation>
    </message>
    <message>
        <source>Game over</source>
        <extracomment>Title of the box that asks &quot;New game?&quot; once a game has ended.</extracomment>
        <translation>游戏结束</translation>
    </message>
</context>
<context>
    <name>Module1</name>
    <message>
        <source>Next move player 1 (Red)</source>
        <extracomment>Window caption: player 1, who plays the red discs, makes the next move.</extracomment>
        <translation>轮到玩家 1（红方）</translation>
    </message>
    <message>
        <source>Next move player 2 (Yellow)</source>
        <extracomment>Window caption: player 2, who plays the yellow discs, makes the next move.</extracomment>
        <translation>轮到玩家 2（黄方）</translation>
    </message>
    <message>
        <source>Do you want the computer to be player2 (yellow)?</source>
        <extracomment>Asked at the start of every game; Yes lets the computer play the yellow discs. English writes &quot;player2&quot; without a space: write player 2 the way your language does.</extracomment>
        <translation>要让电脑作为玩家 2（黄方）吗？</translation>
    </message>
    <message>
        <source>Opponent</source>
        <extracomment>Title of the box that asks who plays player 2: a person or the computer.</extracomment>
        <translation>对手</translation>
    </message>
    <message>
        <source>The board is full: it&apos;s a draw.</source>
        <extracomment>Message at the end of a game in which nobody made four in a row: a draw, a tied game.</extracomment>
        <translation>棋盘已满：平局。</translation>
    </message>
    <message>
        <source>Player 1 Won!!!</source>
        <extracomment>Message when player 1 (red) has four in a row.</extracomment>
        <translation>玩家 1 获胜！！！</translation>
    </message>
    <message>
        <source>Player 2 Won!!!</source>
        <extracomment>Message when player 2 (yellow) has four in a row.</extracomment>
        <translation>玩家 2 获胜！！！</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>Write RTL for a language written from right to left, else LTR.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>For those fleeting moments of frustration or tedium!</source>
        <extracomment>The game&apos;s motto under its name on the start-up window; one short line.</extracomment>
        <translation>献给那些转瞬即逝的沮丧或无聊时刻！</translation>
    </message>
    <message>
        <source>Version %1</source>
        <extracomment>On the start-up window; %1 is the version number, e.g. 1.0.2.</extracomment>
        <translation>版本 %1</translation>
    </message>
</context>
</TS>
