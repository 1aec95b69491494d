// The region table.
#include "program/region_table.h"

namespace zarv {

// Hands out one static table, built on the first call and the same object on every later one, so a
// reference to a Region in it stays valid while the program runs.
const std::array<Region, 6>& region_table()
{
    // Each row follows the order in which Region declares its fields, so the two must change
    // together.
    static const std::array<Region, 6> regions = {{
        {"1", "1 - ZARV NEDERLAND", 5, "zarvtek1.pcx", "  NEDERLAND", "", "zarvdat1.dat"},
        {"2", "2 - ZARV EUROPA", 7, "zarvtek2.pcx", "   EUROPA", "zarvlan5.dat", "zarvdat6.dat"},
        {"3", "3 - ZARV AFRIKA", 9, "zarvtek5.pcx", "    AFRIKA", "zarvlan4.dat", "zarvdat5.dat"},
        {"4", "4 - ZARV AZI\x89", 11, "zarvtek6.pcx", "    AZI\x89", "zarvlan3.dat", "zarvdat4.dat"},
        {"5", "5 - ZARV NOORD-AMERIKA", 13, "zarvtek3.pcx", "NOORD-AMERIKA", "zarvlan1.dat", "zarvdat2.dat"},
        {"6", "6 - ZARV ZUID-AMERIKA", 15, "zarvtek4.pcx", "ZUID-AMERIKA", "zarvlan2.dat", "zarvdat3.dat"},
    }};
    return regions;
}

} // namespace zarv
