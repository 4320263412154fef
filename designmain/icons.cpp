/*
 * icons.cpp - the 64 x 64 one-bit pictures of the tool buttons: one
 * drawing per object kind, marked with its variant, painted once into X
 * bitmap data (least significant bit first, 8 bytes a row) and kept for
 * the run.
 */
#include "designmain.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

const int N = DM_ICON_SIZE;

/* A picture being painted. */
struct Pic {
    unsigned char bits[N * N / 8];
    Pic() { memset(bits, 0, sizeof bits); }
    void dot(int x, int y)
    {
        if (x >= 0 && x < N && y >= 0 && y < N)
            bits[y * (N / 8) + x / 8] |= (unsigned char)(1 << (x % 8));
    }
    void line(int x0, int y0, int x1, int y1)
    {
        int dx = abs(x1 - x0), dy = -abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        for (;;) {
            dot(x0, y0);
            if (x0 == x1 && y0 == y1)
                return;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    void box(int x0, int y0, int x1, int y1)
    {
        line(x0, y0, x1, y0);
        line(x1, y0, x1, y1);
        line(x1, y1, x0, y1);
        line(x0, y1, x0, y0);
    }
    void fill(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; y++)
            line(x0, y, x1, y);
    }
    /* An ellipse in the box, outlined or filled; a quarter picks one
       quadrant (1 to 4 counter-clockwise from the upper right), 0 all. */
    void ellipse(int x0, int y0, int x1, int y1, bool filled, int quarter = 0)
    {
        double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
        double rx = (x1 - x0) / 2.0, ry = (y1 - y0) / 2.0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                double u = (x - cx) / rx, v = (y - cy) / ry, d = u * u + v * v;
                double edge = 2.0 / (rx < ry ? rx : ry);
                bool in = filled ? d <= 1.0 : (d <= 1.0 && d >= 1.0 - edge);
                int q = x >= cx ? (y <= cy ? 1 : 4) : (y <= cy ? 2 : 3);
                if (in && (quarter == 0 || q == quarter))
                    dot(x, y);
            }
    }
    /* The letters of a short tag in a 3 x 5 font, each cell 2 pixels. */
    void tag(const char *s, int x, int y)
    {
        for (; *s; s++, x += 8) {
            const char *g = glyph(*s);
            for (int r = 0; r < 5; r++)
                for (int c = 0; c < 3; c++)
                    if (g[r * 3 + c] == '#')
                        fill(x + 2 * c, y + 2 * r, x + 2 * c + 1, y + 2 * r + 1);
        }
    }
    static const char *glyph(char ch)
    {
        static const std::map<char, const char *> font = {
            {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},
            {'3', "###..####..####"}, {'4', "#.##.####..#..#"}, {'5', "####..###..####"},
            {'6', "####..####.####"}, {'7', "###..#..#..#..#"}, {'8', "####.#####.####"},
            {'9', "####.####..####"}, {'A', ".#.#.####.##.#"}, {'B', "##.#.###.#.###."},
            {'C', "####..#..#..###"}, {'D', "##.#.##.##.###."}, {'E', "####..###..####"},
            {'G', "####..#.##.####"}, {'I', "###.#..#..#.###"}, {'L', "#..#..#..#..###"},
            {'M', "#.####.##.##.#"}, {'N', "###.##.##.##.#"}, {'P', "####.####..#.."},
            {'S', "####..###..####"}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
            {'V', "#.##.##.##.#.#."}, {'W', "#.##.##.######"}, {'X', "#.##.#.#.#.##.#"},
        };
        auto it = font.find(ch);
        return it == font.end() ? "..............." : it->second;
    }
};

/* A field: a sunken box with a caret. */
void field(Pic &p, int lines)
{
    int h = lines == 1 ? 14 : 34;
    p.box(6, 16, 57, 16 + h);
    p.line(7, 17, 56, 17);
    for (int l = 0; l < lines; l++)
        p.line(10, 22 + 8 * l, 40 - 6 * l, 22 + 8 * l);
}

/* The drawing of one kind; the variant adds its mark. */
void draw(Pic &p, int type, int variant)
{
    switch (type) {
    case 0:     /* window: a panel with its title bar */
        p.box(4, 6, 59, 57);
        p.fill(4, 6, 59, 14);
        break;
    case 1:     /* text */
        p.tag("TEXT", 2, 22);
        break;
    case 3:     /* line: a polyline, segments, a graph line */
        if (variant == 0) {
            p.line(6, 50, 22, 14);
            p.line(22, 14, 40, 44);
            p.line(40, 44, 58, 10);
        } else if (variant == 1) {
            p.line(6, 14, 26, 30);
            p.line(36, 30, 58, 50);
        } else {
            for (int x = 6; x < 58; x += 4)
                p.dot(x, 32 - (x % 16 < 8 ? x % 16 : 16 - x % 16) * 2);
        }
        break;
    case 4:     /* ruled lines: horizontal or vertical */
        for (int k = 0; k < 5; k++) {
            int v = 10 + 11 * k;
            if (variant == 0)
                p.line(6, v, 57, v);
            else
                p.line(v, 6, v, 57);
        }
        break;
    case 5: case 50:    /* rectangles */
        if (variant == 0 || variant == 2 || variant == 3)
            p.fill(12, 14, 50, 48);
        if (variant != 0)
            p.box(8, 10, 54, 52);
        if (variant == 3)
            p.fill(56, 16, 59, 56);
        if (variant == 4)
            p.box(12, 14, 50, 48);
        break;
    case 6: case 51:    /* arcs: filled, outlined, both */
        p.ellipse(8, 10, 55, 53, variant != 1, type == 51 ? 0 : 0);
        if (variant == 2)
            p.ellipse(4, 6, 59, 57, false);
        break;
    case 7: case 52:    /* polygons */
        p.line(32, 6, 58, 52);
        p.line(58, 52, 6, 52);
        p.line(6, 52, 32, 6);
        if (variant != 1)
            for (int y = 20; y < 50; y += 3)
                p.line(32 - (y - 6) / 2 + 2, y, 32 + (y - 6) / 2 - 2, y);
        break;
    case 8:     /* bitmap */
        for (int y = 8; y < 56; y += 6)
            for (int x = 8 + (y % 12); x < 56; x += 12)
                p.fill(x, y, x + 5, y + 5);
        break;
    case 10:    /* box cursors */
        p.box(8, 12, 55, 51);
        for (int k = 0; k <= variant; k++)
            p.box(14 + 4 * k, 18 + 4 * k, 49 - 4 * k, 45 - 4 * k);
        break;
    case 11:    /* button */
        p.box(6, 18, 57, 45);
        p.line(7, 44, 56, 44);
        p.line(56, 19, 56, 44);
        p.tag("OK", 24, 27);
        break;
    case 13:    /* scroll bar */
        p.box(24, 4, 39, 59);
        p.fill(26, 20, 37, 34);
        break;
    case 14:    /* pointer area */
        p.line(16, 10, 16, 46);
        p.line(16, 10, 42, 36);
        p.line(16, 46, 26, 38);
        p.line(26, 38, 34, 54);
        p.line(42, 36, 30, 36);
        break;
    case 15:    /* motion area */
        p.line(8, 32, 56, 32);
        p.line(32, 8, 32, 56);
        p.line(8, 32, 14, 26);
        p.line(56, 32, 50, 38);
        break;
    case 16: case 25:   /* menus */
        p.box(8, 6, 55, 16);
        p.box(14, 16, 55, 57);
        for (int k = 0; k < 4; k++)
            p.line(18, 24 + 9 * k, 48, 24 + 9 * k);
        if (type == 25)
            p.fill(8, 6, 55, 16);
        break;
    case 18: case 22: case 24: case 32:     /* input fields */
        field(p, type == 24 ? 3 : 1);
        if (type == 32)
            p.fill(6, 36, 57, 40);
        if (type == 18)
            p.box(4, 14, 59, 34);
        break;
    case 19:    /* raster image */
        for (int y = 8; y < 56; y++)
            for (int x = 8; x < 56; x++)
                if (((x ^ y) & 6) == 0)
                    p.dot(x, y);
        p.box(6, 6, 57, 57);
        break;
    case 21: case 31:   /* tables */
        p.box(4, 8, 59, 55);
        for (int k = 1; k < 4; k++)
            p.line(4, 8 + 12 * k, 59, 8 + 12 * k);
        for (int k = 1; k < (type == 21 ? 3 : 4); k++)
            p.line(4 + 55 * k / (type == 21 ? 3 : 4), 8, 4 + 55 * k / (type == 21 ? 3 : 4), 55);
        break;
    case 26:    /* scrolling canvas */
        p.box(4, 4, 51, 51);
        p.box(52, 4, 59, 51);
        p.box(4, 52, 51, 59);
        p.fill(54, 10, 57, 24);
        break;
    case 29:    /* list */
        p.box(4, 4, 59, 59);
        for (int k = 0; k < 5; k++)
            p.line(8, 12 + 10 * k, 44, 12 + 10 * k);
        p.fill(50, 6, 57, 20);
        break;
    default:
        p.box(4, 4, 59, 59);
        break;
    }
    /* the variant's number, bottom right, for kinds that have several */
    static const char digits[] = "0123456789";
    if (variant > 0 && variant < 10) {
        char t[2] = {digits[variant], 0};
        p.fill(52, 50, 61, 62);
        Pic mark;
        mark.tag(t, 54, 51);
        for (size_t i = 0; i < sizeof p.bits; i++)
            p.bits[i] &= (unsigned char)~mark.bits[i];
    }
}

}  // namespace

/*
 * dm_tool_icon --
 *      The picture of a tool, painted at its first use and kept for the
 *      run.  Results: 512 bytes of X bitmap data.
 */
char *dm_tool_icon(int type, int variant)
{
    static std::map<int, std::vector<unsigned char>> made;
    int key = (variant << 8) | (type & 0xFF);
    auto it = made.find(key);
    if (it == made.end()) {
        Pic p;
        draw(p, type, variant);
        it = made.emplace(key, std::vector<unsigned char>(p.bits, p.bits + sizeof p.bits)).first;
    }
    return (char *)it->second.data();
}
