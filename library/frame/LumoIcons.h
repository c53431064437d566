#pragma once

#include <QIcon>

// The icon of an id 0..91 from the programs' one icon table; a null icon for
// any other id. Entries that name a desktop theme icon take the theme's
// picture where the theme has one and the built-in picture otherwise. Some
// entries carry a second picture for the Off state (a crossed-out or opened
// variant, used by checkable actions); with single true only the On picture
// is used.
//
//  0 cut        1 copy       2 paste      3 undo       4 redo       5 delete
//  6 clear      7 find       8 edit (off: crossed out)   9 swap left/right
// 10 bold      11 italic    12 underline 13 strike    14-16 justify left/centre/right
// 17 bullet list  18 bar list  19 open    20 new       21 close     22 upload to disk
// 23 download to disk  24 program save emblem  25 save  26 print   27 print preview
// 28 help      29 home      30 preview page  31 plug left  32 plug right
// 33 radio mast (off: crossed out)  34 play  35 down  36 up  37 next  38 previous
// 39 zoom in   40 zoom out  41 expand    42 fit width 43 fullscreen  44 keyboard
// 45 touch     46 tools     47 federation emblem  48 document  49 spreadsheet
// 50 envelope  51 PDF       52 video     53 image     54 internet  55 folder
// 56 loudspeaker (off: muted)  57 alarm clock  58 stopwatch reset  59 euro
// 60 page with pencil (off: crossed out)  61 board crossed out (off: board)
// 62 magic wand  63 time-out  64 notepad  65 coffee  66 no sad face  67 enter
// 68 unicycle  69 artistic cyclist  70 coin  71 trophy  72 monitor
// 73 audience (off: crossed out)  74 Q  75 notebook  76 club shield  77 head
// 78 bicycle   79 whistle   80 official  81 licence card  82 group  83 back arrow
// 84 world federation emblem  85 padlock closed (off: open)
// 86-90 emblems red, light green, blue, green (program icon), yellow  91 ball with cross
QIcon getIcon(int id, bool single = false);
