/*
 * kitmod030.cpp - the JIS X 0208 code table of code-table input.
 *
 * One row per JIS row (ku) 1 to 94: whether the row is odd (its Shift-JIS
 * trail bytes run 0x40 to 0x9E skipping 0x7F; even rows run 0x9F to 0xFC),
 * the number of cells, and the code of the row's first cell in the kuten,
 * JIS, EUC-JP and Shift-JIS notations.  Data only.
 */
#include "kitmod.h"

/* This module's version text is shorter than the others'. */
extern "C" __attribute__((visibility("default"))) const char kitmod030_vers[31] =
    "Version 3.0.9  Update '95.7.10";

/*    flag, cells, kuten, jis, euc, sjis */
extern "C" {
__attribute__((visibility("default"))) TK_CODETB TK_tb_code = {
    94,
    {
    {1, 94,  101, 0x2121, 0xA1A1, 0x8140},   /* row 1 */
    {0, 94,  201, 0x2221, 0xA2A1, 0x819F},   /* row 2 */
    {1, 94,  301, 0x2321, 0xA3A1, 0x8240},   /* row 3 */
    {0, 94,  401, 0x2421, 0xA4A1, 0x829F},   /* row 4 */
    {1, 94,  501, 0x2521, 0xA5A1, 0x8340},   /* row 5 */
    {0, 94,  601, 0x2621, 0xA6A1, 0x839F},   /* row 6 */
    {1, 94,  701, 0x2721, 0xA7A1, 0x8440},   /* row 7 */
    {0, 94,  801, 0x2821, 0xA8A1, 0x849F},   /* row 8 */
    {1, 94,  901, 0x2921, 0xA9A1, 0x8540},   /* row 9 */
    {0, 94, 1001, 0x2A21, 0xAAA1, 0x859F},   /* row 10 */
    {1, 94, 1101, 0x2B21, 0xABA1, 0x8640},   /* row 11 */
    {0, 94, 1201, 0x2C21, 0xACA1, 0x869F},   /* row 12 */
    {1, 94, 1301, 0x2D21, 0xADA1, 0x8740},   /* row 13 */
    {0, 94, 1401, 0x2E21, 0xAEA1, 0x879F},   /* row 14 */
    {1, 94, 1501, 0x2F21, 0xAFA1, 0x8840},   /* row 15 */
    {0, 94, 1601, 0x3021, 0xB0A1, 0x889F},   /* row 16 */
    {1, 94, 1701, 0x3121, 0xB1A1, 0x8940},   /* row 17 */
    {0, 94, 1801, 0x3221, 0xB2A1, 0x899F},   /* row 18 */
    {1, 94, 1901, 0x3321, 0xB3A1, 0x8A40},   /* row 19 */
    {0, 94, 2001, 0x3421, 0xB4A1, 0x8A9F},   /* row 20 */
    {1, 94, 2101, 0x3521, 0xB5A1, 0x8B40},   /* row 21 */
    {0, 94, 2201, 0x3621, 0xB6A1, 0x8B9F},   /* row 22 */
    {1, 94, 2301, 0x3721, 0xB7A1, 0x8C40},   /* row 23 */
    {0, 94, 2401, 0x3821, 0xB8A1, 0x8C9F},   /* row 24 */
    {1, 94, 2501, 0x3921, 0xB9A1, 0x8D40},   /* row 25 */
    {0, 94, 2601, 0x3A21, 0xBAA1, 0x8D9F},   /* row 26 */
    {1, 94, 2701, 0x3B21, 0xBBA1, 0x8E40},   /* row 27 */
    {0, 94, 2801, 0x3C21, 0xBCA1, 0x8E9F},   /* row 28 */
    {1, 94, 2901, 0x3D21, 0xBDA1, 0x8F40},   /* row 29 */
    {0, 94, 3001, 0x3E21, 0xBEA1, 0x8F9F},   /* row 30 */
    {1, 94, 3101, 0x3F21, 0xBFA1, 0x9040},   /* row 31 */
    {0, 94, 3201, 0x4021, 0xC0A1, 0x909F},   /* row 32 */
    {1, 94, 3301, 0x4121, 0xC1A1, 0x9140},   /* row 33 */
    {0, 94, 3401, 0x4221, 0xC2A1, 0x919F},   /* row 34 */
    {1, 94, 3501, 0x4321, 0xC3A1, 0x9240},   /* row 35 */
    {0, 94, 3601, 0x4421, 0xC4A1, 0x929F},   /* row 36 */
    {1, 94, 3701, 0x4521, 0xC5A1, 0x9340},   /* row 37 */
    {0, 94, 3801, 0x4621, 0xC6A1, 0x939F},   /* row 38 */
    {1, 94, 3901, 0x4721, 0xC7A1, 0x9440},   /* row 39 */
    {0, 94, 4001, 0x4821, 0xC8A1, 0x949F},   /* row 40 */
    {1, 94, 4101, 0x4921, 0xC9A1, 0x9540},   /* row 41 */
    {0, 94, 4201, 0x4A21, 0xCAA1, 0x959F},   /* row 42 */
    {1, 94, 4301, 0x4B21, 0xCBA1, 0x9640},   /* row 43 */
    {0, 94, 4401, 0x4C21, 0xCCA1, 0x969F},   /* row 44 */
    {1, 94, 4501, 0x4D21, 0xCDA1, 0x9740},   /* row 45 */
    {0, 94, 4601, 0x4E21, 0xCEA1, 0x979F},   /* row 46 */
    {1, 94, 4701, 0x4F21, 0xCFA1, 0x9840},   /* row 47 */
    {0, 94, 4801, 0x5021, 0xD0A1, 0x989F},   /* row 48 */
    {1, 94, 4901, 0x5121, 0xD1A1, 0x9940},   /* row 49 */
    {0, 94, 5001, 0x5221, 0xD2A1, 0x999F},   /* row 50 */
    {1, 94, 5101, 0x5321, 0xD3A1, 0x9A40},   /* row 51 */
    {0, 94, 5201, 0x5421, 0xD4A1, 0x9A9F},   /* row 52 */
    {1, 94, 5301, 0x5521, 0xD5A1, 0x9B40},   /* row 53 */
    {0, 94, 5401, 0x5621, 0xD6A1, 0x9B9F},   /* row 54 */
    {1, 94, 5501, 0x5721, 0xD7A1, 0x9C40},   /* row 55 */
    {0, 94, 5601, 0x5821, 0xD8A1, 0x9C9F},   /* row 56 */
    {1, 94, 5701, 0x5921, 0xD9A1, 0x9D40},   /* row 57 */
    {0, 94, 5801, 0x5A21, 0xDAA1, 0x9D9F},   /* row 58 */
    {1, 94, 5901, 0x5B21, 0xDBA1, 0x9E40},   /* row 59 */
    {0, 94, 6001, 0x5C21, 0xDCA1, 0x9E9F},   /* row 60 */
    {1, 94, 6101, 0x5D21, 0xDDA1, 0x9F40},   /* row 61 */
    {0, 94, 6201, 0x5E21, 0xDEA1, 0x9F9F},   /* row 62 */
    {1, 94, 6301, 0x5F21, 0xDFA1, 0xE040},   /* row 63 */
    {0, 94, 6401, 0x6021, 0xE0A1, 0xE09F},   /* row 64 */
    {1, 94, 6501, 0x6121, 0xE1A1, 0xE140},   /* row 65 */
    {0, 94, 6601, 0x6221, 0xE2A1, 0xE19F},   /* row 66 */
    {1, 94, 6701, 0x6321, 0xE3A1, 0xE240},   /* row 67 */
    {0, 94, 6801, 0x6421, 0xE4A1, 0xE29F},   /* row 68 */
    {1, 94, 6901, 0x6521, 0xE5A1, 0xE340},   /* row 69 */
    {0, 94, 7001, 0x6621, 0xE6A1, 0xE39F},   /* row 70 */
    {1, 94, 7101, 0x6721, 0xE7A1, 0xE440},   /* row 71 */
    {0, 94, 7201, 0x6821, 0xE8A1, 0xE49F},   /* row 72 */
    {1, 94, 7301, 0x6921, 0xE9A1, 0xE540},   /* row 73 */
    {0, 94, 7401, 0x6A21, 0xEAA1, 0xE59F},   /* row 74 */
    {1, 94, 7501, 0x6B21, 0xEBA1, 0xE640},   /* row 75 */
    {0, 94, 7601, 0x6C21, 0xECA1, 0xE69F},   /* row 76 */
    {1, 94, 7701, 0x6D21, 0xEDA1, 0xE740},   /* row 77 */
    {0, 94, 7801, 0x6E21, 0xEEA1, 0xE79F},   /* row 78 */
    {1, 94, 7901, 0x6F21, 0xEFA1, 0xE840},   /* row 79 */
    {0, 94, 8001, 0x7021, 0xF0A1, 0xE89F},   /* row 80 */
    {1, 94, 8101, 0x7121, 0xF1A1, 0xE940},   /* row 81 */
    {0, 94, 8201, 0x7221, 0xF2A1, 0xE99F},   /* row 82 */
    {1, 94, 8301, 0x7321, 0xF3A1, 0xEA40},   /* row 83 */
    {0, 94, 8401, 0x7421, 0xF4A1, 0xEA9F},   /* row 84 */
    {1, 94, 8501, 0x7521, 0xF5A1, 0xEB40},   /* row 85 */
    {0, 94, 8601, 0x7621, 0xF6A1, 0xEB9F},   /* row 86 */
    {1, 94, 8701, 0x7721, 0xF7A1, 0xEC40},   /* row 87 */
    {0, 94, 8801, 0x7821, 0xF8A1, 0xEC9F},   /* row 88 */
    {1, 94, 8901, 0x7921, 0xF9A1, 0xED40},   /* row 89 */
    {0, 94, 9001, 0x7A21, 0xFAA1, 0xED9F},   /* row 90 */
    {1, 94, 9101, 0x7B21, 0xFBA1, 0xEE40},   /* row 91 */
    {0, 94, 9201, 0x7C21, 0xFCA1, 0xEE9F},   /* row 92 */
    {1, 94, 9301, 0x7D21, 0xFDA1, 0xEF40},   /* row 93 */
    {0, 94, 9401, 0x7E21, 0xFEA1, 0xEF9F},   /* row 94 */
    }
};
}
