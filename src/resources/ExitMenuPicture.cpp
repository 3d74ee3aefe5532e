// Menu bitmap 1103, shown in place of the "E&xit   Alt-F4" item: a figure walking out through a
// door beside EXIT in large red letters and alt-f4 in small black ones, on a cyan ground.
// Sixteen colours, 140 x 34.
#include "resources/ExitMenuPicture.h"

#include "resources/SixteenColours.h"

namespace tw {

namespace {

// clang-format off
const char* const ExitMenuXpm[] = {
    "140 34 16 1",
    TW_SIXTEEN_COLOURS,
    "............................................................................................................................................",
    "............................................................................................................................................",
    "........#######################.............................................................................................................",
    "........#rrrrrrrrrrrrrrrrrrrrr#.........RRRRRRRRRRRRRRRRR......RRR...........RRR.....RRRRRRRRRRRR.....RRRRRRRRRRRRRRRRRR....................",
    "........#rrrrrrrrrrrrrrrrrrrrr#.........RRRRRRRRRRRRRRRRRr....RRRRR.........RRRRR....RRRRRRRRRRRRr....RRRRRRRRRRRRRRRRRRr...................",
    "........#r################WWWr#.........RRRRRRRRRRRRRRRRRr....RRRRRR.......RRRRRRr...RRRRRRRRRRRRr....RRRRRRRRRRRRRRRRRRr...................",
    ".......o##o##############WWWWW#.........RRRRRRRRRRRRRRRRRr....RRRRRRr......RRRRRRr...RRRRRRRRRRRRr....RRRRRRRRRRRRRRRRRRr...................",
    ".....o##ooo##############WWWWW#.........RRRRRrrrrrrrrrrrrr.....RRRRRR.....RRRRRRrr....rrrRRRRrrrrr.....rrrrrrRRRRrrrrrrrr...................",
    "....##ooooo##############WWWWW#.........RRRRRr..................RRRRRR...RRRRRRrr........RRRRr...............RRRRr..........................",
    "....#oooooo###############WWWr#.........RRRRRr...................RRRRRR.RRRRRRrr.........RRRRr...............RRRRr..........................",
    "....#oooooo###############W#rr#.........RRRRRr....................RRRRRRRRRRRrr..........RRRRr...............RRRRr..........................",
    "....#oooooo##############WWWrr#.........RRRRRRRRRRRRRR.............RRRRRRRRRrr...........RRRRr...............RRRRr..........................",
    "....#oooooo##############WWWrr#.........RRRRRRRRRRRRRRr.............RRRRRRRrr............RRRRr...............RRRRr..........................",
    "....#oooooo#############WWWWWr#.........RRRRRRRRRRRRRRr.............RRRRRRRr.............RRRRr...............RRRRr..........................",
    "....#oooooo############WWWW#WW#..WW.....RRRRRRRRRRRRRRr.............RRRRRRRr.............RRRRr...............RRRRr..........................",
    "....#oooooo###########WWWWW#rWW.WW......RRRRRrrrrrrrrrr............RRRRRRRRR.............RRRRr...............RRRRr..........................",
    "....#oooooo##########WW#WWW#rrWWW.......RRRRRr....................RRRRRRRRRRR............RRRRr...............RRRRr..........................",
    "....#oooooo##########W##WWW#rr#.........RRRRRr...................RRRRRRrRRRRRR...........RRRRr...............RRRRr..........................",
    "....#oooooo#########WW##WW##rr#.........RRRRRr..................RRRRRRrr.RRRRRR..........RRRRr...............RRRRr..........................",
    "....#oYoooo#########WW#WWW##rr#.........RRRRRr.................RRRRRRrr...RRRRRR.........RRRRr...............RRRRr..........................",
    "....#oYoooo#########W#WWWWW#rr#.........RRRRRRRRRRRRRRRRR.....RRRRRRrr.....RRRRRR....RRRRRRRRRRRR............RRRRr..........................",
    "....#oooooo###########WWWWWWrr#.........RRRRRRRRRRRRRRRRRr....RRRRRRr......RRRRRRr...RRRRRRRRRRRRr...........RRRRr..........................",
    "....#oooooo##########WWW#WWWWr#.........RRRRRRRRRRRRRRRRRr....RRRRRrr.......RRRRRr...RRRRRRRRRRRRr...........RRRRr..........................",
    "....#oooooo##########WW###WWWW#.........RRRRRRRRRRRRRRRRRr.....RRRrr.........RRRrr...RRRRRRRRRRRRr...........RRRRr..........................",
    "....#oooooo#########WWW####WWWW..........rrrrrrrrrrrrrrrrr......rrr...........rrr.....rrrrrrrrrrrr............rrrr..........................",
    "....#oooooo#########WW######WWWW...........................................................##....#............##.....#......................",
    "....#oooooo#######WWWW######rrWW............................................................#....#...........#..#...##......................",
    "....#oooooo######WWWW#######rrWWW....................................................###....#...####.........#.....#.#......................",
    "....#oooooo#####WWWW########rrWWW.......................................................#...#....#....####..###...#..#......................",
    "....#oooooo####WWWW#########rr#WW....................................................####...#....#...........#....#####.....................",
    "....#oooooo#####W###########rr#WWWWW................................................#...#...#....#..#........#.......#......................",
    "....#...#######################.W....................................................####..###....##.........#.......#......................",
    "============================================================================================================================================",
    "============================================================================================================================================",
};
// clang-format on

}  // namespace

// The array and the string literals it points to are constants with static storage, set up before
// any code runs, so this may be called at any time, even while another static object is being
// built. MainMenuTemplate relies on that: it calls this once, while it fills its static menu on
// the first call, and keeps the result in the exit item for the rest of the run. The caller owns
// nothing and must not free the picture. Keep the array static: if it became a plain local of this
// function, the menu would be left pointing at dead storage.
XpmPicture ExitMenuPicture() {
    // The array's length is lost here and no null entry closes the list, so a reader can learn
    // where the picture ends only from the first string, "140 34 16 1": width, height, colours,
    // characters per pixel. That makes 1 + 16 + 34 = 51 strings, with the top row at index 17 and
    // the bottom one at index 50. Change the header together with the rows: a height of 35 would
    // send the reader past the end. Each row needs 140 characters, and a forgotten comma silently
    // joins two rows into one and moves up those that follow.
    return ExitMenuXpm;
}

}  // namespace tw
