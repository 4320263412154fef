/*
 * csource.cpp - the generated C source and header of a design.
 *
 * In a design save every object that a saver has moved into the work
 * area (blocks.cpp) gets its pieces here: its extern lines in the header,
 * its callbacks in the .top piece (each once), its bitmap files in the
 * .inc piece (each once), its companion data and initialised toolkit
 * record in the .tmp piece, and its entries in the window's object tree
 * and label list.  Names that become C names (labels, callbacks, bitmap
 * stems, group names, symbols) must be usable as such; the first one that
 * is not refuses the source pair of the save, which still writes the
 * design file.  So does a C name the source would give twice (a label
 * equal to another object's companion data, to a callback, to a symbol),
 * which the compiler would refuse.
 */
#include "designfile.h"
#include "dfsave.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <cstdint>
#include <unistd.h>

namespace {

// The generators take just a label; the record itself is read through this reference. The caller
// must therefore have the object still in the work area when it calls df_csource, one object at a
// time.
DF_WORK &w = df_work;

// Names refused for every use, whether the source defines, declares or just refers to them,
// because reserved() looks here before the Use of a name is considered. The closing NULL ends the
// loop in name_set, so it has to stay last.
const char *const kPublicNames[] = {
#include "pubnames.inc"
    NULL,
};

/* What the headers declare: an object of the source named so would clash
   with it (a callback is only declared, as a function returning int, and
   may share a name with such a function of the headers). */
const char *const kDeclaredNames[] = {
#include "pubdecls.inc"
    NULL,
};

/* The declared names a callback cannot take: the source declares a
   callback as a function returning int of unknown parameters, which a
   type, a variable, a constant or a function of another type (exit, free,
   printf) of the same name contradicts. */
const char *const kCallbackClashes[] = {
#include "pubclash.inc"
    NULL,
};

// Checked together with kPublicNames. The spellings asm, typeof and main are not standard C89
// keywords, yet an object named so would break the generated source as well.
const char *const kKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
    "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
    "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch",
    "typedef", "union", "unsigned", "void", "volatile", "while", "_Bool", "_Complex",
    "_Imaginary", "asm", "typeof", "main", NULL,
};

// Both sets live for a whole save, so that a second object using the same callback or bitmap file
// adds no second line. check_names reads them again at the end. includes holds the full path as
// given, not the stem.
std::unordered_set<std::string> callbacks, includes;
// Group arrays take the addresses of objects that may be generated later, so their text waits here
// until df_csource_flush appends it to .tmp. The positions in group_starts count from the start of
// this string, not of the file.
std::string groups;             /* the group arrays, written after the objects */
// Set by df_csource before it calls a generator. c_name and finite_number are not told which
// object they serve and take it from here for the refusal, so a check made outside df_csource
// would blame the object written last.
std::string obj;                /* the label of the object being written */
// Kept after c_window returns: check_names enters guard among the macros and names window as the
// owner of what the label and tree pieces define.
std::string window, guard;      /* the window's label, the header's guard macro */
/* where each object's pieces begin in .tmp, with its label */
std::vector<std::pair<long, std::string>> starts, group_starts;
/* the labels of the objects a group may hold, and each group's members */
std::unordered_set<std::string> objects;
// Pairs of group label and member label. They are checked only at the end, because a group may be
// generated before the objects it names.
std::vector<std::pair<std::string, std::string>> members;

/* The names of the NULL-ended lists, as one set. */
std::unordered_set<std::string> name_set(std::initializer_list<const char *const *> lists)
{
    std::unordered_set<std::string> names;
    for (const char *const *l : lists)
        for (const char *const *p = l; *p; p++)
            names.insert(*p);
    return names;
}

// True for a name taken by the public headers or the C language, and for one that begins with a
// prefix of the toolkit. The set is built at the first call and kept. A name shorter than a prefix
// does not match it: "pr_x" is refused, "pr" is not.
bool reserved(const std::string &s)
{
    static const std::unordered_set<std::string> names = name_set({kPublicNames, kKeywords});
    if (names.count(s))
        return true;
    /* the toolkit's own name spaces */
    for (const char *pre : {"TK", "CQ", "CW", "KT", "Kt", "pr_", "tb_", "__"})
        if (s.compare(0, strlen(pre), pre) == 0)
            return true;
    return false;
}

// Kept apart from reserved() because the answer matters just for names the source defines. A name
// it merely refers to may well be one that the headers declare, such as an identifier constant.
bool declared(const std::string &s)
{
    static const std::unordered_set<std::string> names = name_set({kDeclaredNames});
    return names.count(s) > 0;
}

// A narrower test than declared(): a name that the headers declare as a function returning int
// does not contradict the extern line callback() writes, so it must not be refused here.
bool callback_clash(const std::string &s)
{
    static const std::unordered_set<std::string> names = name_set({kCallbackClashes});
    return names.count(s) > 0;
}

// Accepts a letter or underscore followed by letters, digits and underscores; an empty name fails.
// The casts are needed because isalpha and isalnum are undefined for the negative values a plain
// char can hold, as with double-byte text.
bool is_ident(const std::string &s)
{
    if (s.empty() || !(isalpha((unsigned char)s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

/* How the source uses a C name: as the name of an object it defines, of a
   callback it declares, or as a name it only refers to. */
enum class Use { kRefers, kDefines, kCallback };

/* A name that becomes a C name of the source: true when usable, else the
   source is refused.  The name of an object the source defines must not
   be one the headers declare either, and a callback's name not one they
   declare as anything but a function returning int. */
bool c_name(const char *name, const char *what, Use use = Use::kRefers)
{
    // A NULL name is treated as an empty one, which is_ident refuses. Callers for which an empty
    // name is allowed must sort it out before they call.
    std::string s = name ? name : "";
    // The first test that fails gives the reason. Each reason starts with the bracket that closes
    // the "(" put before what, so that "label" and the first reason join to "(label) is not a C
    // identifier".
    const char *why = !is_ident(s)    ? ") is not a C identifier"
                      : reserved(s)   ? ") is a C keyword or a name of the public headers"
                      : use == Use::kDefines && declared(s) ? ") is a name the public headers declare"
                      : use == Use::kCallback && callback_clash(s)
                          ? ") is declared by the public headers, not as a function returning int"
                          : NULL;
    if (!why)
        return true;
    df_source_refuse(obj.c_str(), s.c_str(), (std::string("(") + what + why).c_str());
    return false;
}

/* An identifier value: "0" when empty, else a C identifier or an
   integer constant. */
std::string ident(const char *id)
{
    // The value is returned as it was given even when it is refused. Decimal digits, 0x with hex
    // digits, and one leading minus before either pass as numbers; anything else has to pass
    // c_name.
    std::string s = id ? id : "";
    if (s.empty())
        return "0";
    // Index of the first digit. "-5" starts at 1 and is a number. A lone "-" has no character
    // there, so it goes to c_name and is refused.
    size_t i = s[0] == '-' ? 1 : 0;
    bool number = i < s.size() && isdigit((unsigned char)s[i]);
    if (number) {
        bool hex = s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0;
        size_t j = hex ? i + 2 : i;
        // "0x" without digits is no constant. It falls through to c_name, which refuses it because
        // a C identifier cannot begin with a digit; "12ab" ends the same way after the loop below
        // meets the a.
        if (j == s.size())
            number = false;
        for (; j < s.size() && number; j++)
            number = hex ? isxdigit((unsigned char)s[j]) : isdigit((unsigned char)s[j]);
    }
    if (!number)
        c_name(s.c_str(), "identifier");
    return s;
}

/* A text between double quotes with C escapes. */
std::string cstr(const char *t)
{
    // The result carries its own quotes, so callers put it straight between braces. NULL gives the
    // empty text "", which still initialises a char array.
    std::string r = "\"";
    for (const unsigned char *p = (const unsigned char *)(t ? t : ""); *p; p++) {
        switch (*p) {
        case '\b': r += "\\b"; break;
        case '\t': r += "\\t"; break;
        case '\n': r += "\\n"; break;
        case '\v': r += "\\v"; break;
        case '\f': r += "\\f"; break;
        case '\r': r += "\\r"; break;
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        // An escaped question mark keeps two of them in a row from being read as the start of a
        // trigraph.
        case '?': r += "\\?"; break;
        default:
            if (*p < 0x20 || *p == 0x7f) {
                char o[8];
                // Three octal digits are written even for small values, since a C octal escape
                // takes up to three. Byte 0x01 followed by the character 2 becomes \0012, which is
                // read as those two characters; \12 would be a line feed.
                snprintf(o, sizeof o, "\\%03o", *p);
                r += o;
            } else if (ismoji(*p) && p[1]) {
                r += (char)*p;
                /* a second byte 0x5C is a backslash to the compiler */
                if (p[1] == '\\')
                    r += '\\';
                // The second byte is consumed together with its lead byte. Left to the next round,
                // a second byte of 0x5C would be escaped as a backslash of its own and the
                // character would come out differently.
                r += (char)*++p;
            } else {
                r += (char)*p;
            }
        }
    }
    return r + "\"";
}

// Returns a string of its own instead of a shared buffer, so that one fprintf can use several
// results. The temporaries live until that call has ended, which also makes the c_str() pointers
// in its arguments valid.
std::string name(int v, ST_DEFINE *t)
{
    char buf[64];
    pr_define_get(v, t, buf);
    return buf;
}

std::string colour(const char *c)
{
    /* a missing colour is BLACK, reported once already by its block */
    if (!c || !*c)
        return tb_color_def[0].str;
    char buf[1100];
    // The callee fills buf with the C spelling of the colour. A spelling that starts with a quote
    // is a string literal; another one goes into the source unchanged.
    pr_src_color_set((char *)c, buf);
    /* a colour string is a text of the source too */
    if (buf[0] == '"')
        return cstr(std::string(buf + 1, strlen(buf) - 2).c_str());
    return buf;
}

std::string onoff(int v) { return v ? "ON" : "OFF"; }

// Some record members typed as something else hold a pointer to text while the design is in the
// work area, such as the callback members and the ids. The bytes are copied out with memcpy
// instead of a cast, and the assertion stops the build if the member has not the size of a
// pointer.
template <typename F> const char *text_of(F &slot)
{
    const char *t;
    static_assert(sizeof(F) == sizeof(char *), "member is not a word");
    memcpy(&t, &slot, sizeof t);
    return t;
}

/* A callback: declared once in .top, written as its bare name or NULL. */
std::string callback(const char *cb)
{
    // Quotes are dropped first, so a name stored with or without them counts as the same callback.
    // Both an empty name and the text NULL mean that there is none, and neither is refused.
    std::string s = cb ? cb : "";
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    if (s.empty() || s == "NULL")
        return "NULL";
    if (!c_name(s.c_str(), "callback", Use::kCallback))
        return "NULL";
    // insert().second is true just the first time a name is seen, which keeps the declaration
    // single. With no .top piece open the name is not recorded either.
    if (fp_top_file && callbacks.insert(s).second)
        fprintf(fp_top_file, "    extern  int %s();\n", s.c_str());
    return s;
}

/* The stem of a bitmap file, the file included once. */
std::string bitmap(const char *file)
{
    // Cuts the stem from the path: "icons/up.xbm" gives "up", and "a.b.xbm" gives "a", since the
    // cut is at the first dot. The stem has to match the names inside the bitmap file, because
    // callers build stem_bits, stem_width and stem_height from it.
    std::string f = file ? file : "";
    f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
    std::string stem = f.substr(f.rfind('/') == std::string::npos ? 0 : f.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    if (!c_name(stem.c_str(), "bitmap file stem"))
        stem = "NULL";
    // The set is keyed by the whole path. Two files up.xbm in different directories are therefore
    // both included, and check_names then finds that they define the same bits.
    if (fp_inc_file && !f.empty() && includes.insert(f).second)
        fprintf(fp_inc_file, "#include    \"%s\"\n", f.c_str());
    return stem;
}

void tree_label_set(const char *label)
{
    if (!label)
        return;
    // Entries go into arrays that c_window has opened, so the window must have been generated
    // before an object reaches this point. An entry is the address of the object's hed member,
    // which gives one array room for records of different types.
    if (fp_tree_file)
        fprintf(fp_tree_file, "        &%s.hed,\n", label);
    if (fp_label_file)
        fprintf(fp_label_file, "        { \"%s\",\t&%s.hed },\n", label, label);
}

void extern_label_set(const char *type, const std::string &name)
{
    // The type is padded to eight columns with no blank of its own after it. A type name of eight
    // letters or more would run into the object name, which is why c_table2 writes its extern line
    // for Kttable2 itself.
    if (fp_hed_file)
        fprintf(fp_hed_file, "    extern  %-8s%s;\n", type, name.c_str());
}

/* A point array "%s_dat" of n points (3 numbers each for a graph). */
void point_array(FILE *fp, const char *l, const short *pt, int n, bool graph)
{
    // Needs n of at least 1, since empty braces are no valid initialiser in C before C23; the
    // callers test that. The shorts in pt are packed without gaps, two or three to a point.
    fprintf(fp, graph ? "    Ktptgr  %s_dat[] =\n    {   " : "    Ktptdt  %s_dat[] =\n    {   ", l);
    for (int i = 0; i < n; i++) {
        // The comma goes before each point but the first, so none is left at the end. Five points
        // fill a line: the break comes before points 5, 10 and so on, counted from 0.
        if (i > 0)
            fputs(i % 5 == 0 ? ",\n        " : ", ", fp);
        if (graph)
            fprintf(fp, "{%d,%d,%d}", pt[3 * i], pt[3 * i + 1], pt[3 * i + 2]);
        else
            fprintf(fp, "{%d,%d}", pt[2 * i], pt[2 * i + 1]);
    }
    fputs("\n    };\n", fp);
}

}  // namespace

/* The record type of each type code, for the group arrays. */
ST_DEFINE tb_obj_struct_def[] = {
    {(char *)"Ktobj", 0},      {(char *)"Kttext", KOTEXT},     {(char *)"Ktline", KOLINE},
    {(char *)"Ktkei", KOKEI},  {(char *)"Ktrect", KORECT},     {(char *)"Ktarc", KOARC},
    {(char *)"Ktpoly", KOPOLY}, {(char *)"Ktimag", KOIMAG},    {(char *)"Ktboxc", KOBOXC},
    {(char *)"Ktbutn", KOBUTN}, {(char *)"Ktinput", KOINPUT},  {(char *)"Ktsbar", KOSBAR},
    {(char *)"Ktpoit", KOPOIT}, {(char *)"Ktmove", KOMOVE},    {(char *)"Ktmenu", KOMENU},
    {(char *)"Ktitext", KOITEXT}, {(char *)"Ktrast", KORAST},  {(char *)"Kttable", KOTABLE},
    {(char *)"Ktidata", KOIDATA}, {(char *)"Ktntext", KONTEXT}, {(char *)"Ktnmenu", KONMENU},
    {(char *)"Ktcanv", KOCANV}, {(char *)"Ktdata2", KODATA2},  {(char *)"Ktlist", KOLIST},
    {(char *)"Kttable2", KOTABLE2}, {(char *)"Ktdata3", KODATA3}, {(char *)"Ktnrect", KONRECT},
    {(char *)"Ktnarc", KONARC}, {(char *)"Ktnpoly", KONPOLY},  {NULL, 0},
};

namespace {

/* The type name of a record by type code, or NULL. */
const char *struct_name(int code)
{
    // The table ends at the entry without a name. Code 0 is a real entry and gives Ktobj, so NULL
    // is returned just for a code that is not listed.
    for (ST_DEFINE *d = tb_obj_struct_def; d->str; d++)
        if (d->def == code)
            return d->str;
    return NULL;
}

/* The tile of the new drawing objects: bitmap data, width, height. */
void tile(int kind, const char *bit, std::string *data, std::string *wd, std::string *ht)
{
    *data = "NULL";
    *wd = *ht = "0";
    // Only tile kind 2 with a file name yields data. For "icons/up.xbm" the three results are
    // (char*)up_bits, up_width and up_height, and bitmap() writes the include line on the way. In
    // other cases NULL and two zeros keep the places in the initialiser filled.
    if (kind == 2 && bit && *bit) {
        std::string s = bitmap(bit);
        *data = "(char*)" + s + "_bits";
        *wd = s + "_width";
        *ht = s + "_height";
    }
}

/* ------------------------------------------------------------------ */
/* The kinds                                                           */
/* ------------------------------------------------------------------ */

void c_window(const char *l)
{
    // Has to run before the other objects: it opens the header with the guard and the toolkit
    // includes that later extern lines depend on, and it opens the tree and label arrays. Those
    // arrays are left open on purpose, for tree_label_set to add to.
    Ktpanel &p = w.window;
    /* the tree, the label list and the header start with the window */
    window = l;
    guard = "_" + window + "_h";
    if (fp_hed_file) {
        fprintf(fp_hed_file, "#ifndef %s\n#define %s\n", guard.c_str(), guard.c_str());
        fputs("#include    <KITWIN/TK.h>\n#include    <KITWIN/TKusr.h>\n", fp_hed_file);
    }
    // The star belongs to the name here, so that extern_label_set, which takes a bare type, can
    // declare an array of pointers: window w gives "*w_tree[]" for type Ktobj.
    std::string tree = std::string("*") + l + "_tree[]", labels = std::string(l) + "_labels[]";
    if (fp_tree_file)
        fprintf(fp_tree_file, "    Ktobj   %s =\n    {\n", tree.c_str());
    extern_label_set("Ktobj", tree);
    if (fp_label_file)
        fprintf(fp_label_file, "    Ktlabel %s =\n    {\n", labels.c_str());
    extern_label_set("Ktlabel", labels);
    extern_label_set("Ktpanel", l);

    FILE *f = fp_tmp_file;
    fputs("\n", f);
    // Each of the three texts gets a static array ahead of the panel record, which then names it.
    // A missing or empty text gets no array and leaves NULL in the record.
    std::string apl = "NULL", title = "NULL", icon = "NULL";
    if (p.apl && *p.apl) {
        apl = std::string(l) + "_apl";
        fprintf(f, "    static char %s[] = {%s};\n", apl.c_str(), cstr(p.apl).c_str());
    }
    if (p.title && *p.title) {
        title = std::string(l) + "_title";
        fprintf(f, "    static char %s[] = {%s};\n", title.c_str(), cstr(p.title).c_str());
    }
    if (p.isym && *p.isym) {
        icon = std::string(l) + "_icon";
        fprintf(f, "    static char %s[] = {%s};\n", icon.c_str(), cstr(p.isym).c_str());
    }
    // The returned names are not used, as the panel initialiser has no place for them. The calls
    // are made to check the names and to declare them in .top.
    for (const char *cb : {w.window_kvabl, w.window_kmesg, w.window_kkey, w.window_kevnt,
                           w.window_kxev, w.window_kexit})
        callback(cb);
    fprintf(f, "    Ktpanel %s =\n", l);
    fprintf(f, "    {   %s,%d,%d,%d,%d,%d,%s,%s,%s,\n", name(p.type, tb_window_mode_def).c_str(),
            p.wx, p.wy, p.ww, p.wh, p.bw, onoff(p.fle).c_str(), onoff(p.flt).c_str(),
            onoff(p.fli).c_str());
    fprintf(f, "        %s,%s,%s,\n", apl.c_str(), title.c_str(), icon.c_str());
    fprintf(f, "        %s,%s,%s, %s\n    };\n", colour(p.bg).c_str(), colour(p.bd).c_str(),
            colour(p.tl).c_str(), name(p.cid, tb_cursor_def).c_str());
}

// The pattern of the generators that follow: extern lines in the header, then companion data, then
// the record. Companion data must come before the line that opens the record, because everything
// goes to the same stream. The record is a positional initialiser, so the order of the values has
// to follow the order of its members.
void c_text(const char *l)
{
    Kttext &t = w.text;
    fprintf(fp_hed_file, "    extern  char    %s_dat[];\n", l);
    extern_label_set("Kttext", l);
    const char *s = t.text ? t.text : "";
    // Room for c columns by l lines at two bytes a character, plus two bytes: 10 by 3 gives (30 +
    // 1) * 2 = 62. The cast makes the product a long, so it is not computed in int.
    long size = ((long)t.c * t.l + 1) * 2;
    // A text that does not fit the grid enlarges the array to its length plus the ending NUL. With
    // size 62, a text of 70 bytes gives 71, while one of 60 leaves 62.
    if ((long)strlen(s) >= size - 1)
        size = (long)strlen(s) + 1;
    FILE *f = fp_tmp_file;
    fprintf(f, "    char    %s_dat[%ld] = { \"", l, size);
    pr_c_text_str_write(f, s);
    fputs("\" };\n", f);
    fprintf(f, "    Kttext  %s =\n", l);
    fprintf(f, "    {   {KOTEXT,0,1}, %s,%d,%d,%d,%d,\n", name(t.mode, tb_text_mode_def).c_str(),
            t.x, t.y, t.c, t.l);
    fprintf(f, "        %s,%s,%s, %s_dat\n    };\n", colour(t.fc).c_str(), colour(t.bc).c_str(),
            name(t.font, tb_font_def).c_str(), l);
}

void c_line(const char *l)
{
    Ktline &g = w.line;
    // Just the low 16 bits select the shape of the points. Mode 2 is a graph with three numbers to
    // a point, modes below it have two, and those above it get no point array.
    int mode = g.mode & 0xffff;
    bool graph = mode == 2;
    // The number of points to write is asked from pr_line_pc and can differ from g.pc, which goes
    // into the record unchanged.
    int n = mode > 2 ? 0 : pr_line_pc(&g);
    std::string arr = std::string(l) + "_dat";
    if (g.pc > 0)
        extern_label_set(graph ? "Ktptgr" : "Ktptdt", arr + "[]");
    extern_label_set("Ktline", l);
    FILE *f = fp_tmp_file;
    if (g.pc > 0 && n > 0 && g.pt)
        point_array(f, l, (const short *)g.pt, n, graph);
    fprintf(f, "    Ktline  %s =\n", l);
    fprintf(f, "    {   {KOLINE,0,1}, %s,%s,%s,%d,%s,%d,\n", name(g.mode, tb_line_mode_def).c_str(),
            name(g.func, tb_function_def).c_str(), name(g.pmode, tb_line_type_def).c_str(), g.ptn,
            colour(g.col).c_str(), g.pc);
    // The cast is needed for a graph, whose array has type Ktptgr while the member takes Ktptdt.
    // The condition repeats the one for writing the array, so the record names the array just when
    // it was written; change both together.
    fprintf(f, "        (Ktptdt *)%s\n    };\n", g.pc > 0 && n > 0 && g.pt ? arr.c_str() : "NULL");
}

void c_kei(const char *l)
{
    Ktkei &k = w.kei;
    extern_label_set("Ktkei", l);
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktkei   %s =\n", l);
    fprintf(f, "    {   {KOKEI,0,1}, %s,%s,%d,%s,%d,%d,%d,%d,%ld\n    };\n",
            name(k.func, tb_function_def).c_str(), name(k.mode, tb_kei_mode_def).c_str(), k.ptn,
            colour(k.col).c_str(), k.x, k.y, k.len, k.lc, k.delta);
}

void c_rect(const char *l)
{
    Ktrect &r = w.rect;
    extern_label_set("Ktrect", l);
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktrect  %s =\n", l);
    fprintf(f, "    {   {KORECT,0,1}, %s,%d,%d,%d,%d,%d,\n", name(r.mode, tb_rect_mode_def).c_str(),
            r.x, r.y, r.w, r.h, r.wh);
    fprintf(f, "        %s,%s,%s\n    };\n", colour(r.c1).c_str(), colour(r.c2).c_str(),
            colour(r.c3).c_str());
}

void c_arc(const char *l)
{
    Ktarc &a = w.arc;
    extern_label_set("Ktarc", l);
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktarc   %s =\n", l);
    fprintf(f, "    {   {KOARC,0,1}, %s,%s,%d,%d,%d,%d,%d,%d,%s,%s\n    };\n",
            name(a.mode, tb_arc_mode_def).c_str(), name(a.type, tb_arc_type_def).c_str(), a.x, a.y,
            a.w, a.h, a.as, a.ae, colour(a.c1).c_str(), colour(a.c2).c_str());
}

void c_poly(const char *l)
{
    Ktpoly &p = w.poly;
    std::string arr = std::string(l) + "_dat";
    if (p.pc > 0)
        extern_label_set("Ktptdt", arr + "[]");
    extern_label_set("Ktpoly", l);
    FILE *f = fp_tmp_file;
    // One flag decides both whether the array is written and whether the record names it, so the
    // two cannot disagree.
    bool pts = p.pc > 0 && p.pt;
    if (pts)
        point_array(f, l, (const short *)p.pt, p.pc, false);
    fprintf(f, "    Ktpoly  %s =\n", l);
    fprintf(f, "    {   {KOPOLY,0,1}, %s,%s,%d,%d,%d,%s,%s,%s\n    };\n",
            name(p.mode, tb_poly_mode_def).c_str(), name(p.func, tb_function_def).c_str(), p.x,
            p.y, p.pc, pts ? arr.c_str() : "NULL", colour(p.c1).c_str(), colour(p.c2).c_str());
}

void c_imag(const char *l)
{
    Ktimag &m = w.imag;
    extern_label_set("Ktimag", l);
    FILE *f = fp_tmp_file;
    std::string v = "NULL";
    // In mode 1 the name is a bitmap file compiled into the source, and the record points at its
    // bits. In other modes it is a path kept as text in a static array, which is written even for
    // an empty name; just a NULL name leaves NULL.
    if (m.mode == 1) {
        if (m.name && *m.name)
            v = "(char*)" + bitmap(m.name) + "_bits";
    } else if (m.name) {
        v = std::string(l) + "_path";
        fprintf(f, "    static char %s[] = {%s};\n", v.c_str(), cstr(m.name).c_str());
    }
    fprintf(f, "    Ktimag  %s =\n", l);
    fprintf(f, "    {   {KOIMAG,0,1}, %s,%d,%d,%d,%d,%s,%s,\n", name(m.mode, tb_imag_mode_def).c_str(),
            m.x, m.y, m.w, m.h, colour(m.fc).c_str(), colour(m.bc).c_str());
    fprintf(f, "        %s, 0, 0\n    };\n", v.c_str());
}

void c_boxc(const char *l)
{
    Ktboxc &b = w.boxc;
    extern_label_set("Ktboxc", l);
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktboxc  %s =\n", l);
    fprintf(f, "    {   {KOBOXC,0,1}, %s,%d,%d,%d,%d,\n", name(b.mode, tb_boxc_mode_def).c_str(),
            b.x, b.y, b.w, b.h);
    fprintf(f, "        %s,%s, 0,0,0,0,0\n    };\n", colour(b.col).c_str(), colour(b.bak).c_str());
}

void c_rast(const char *l)
{
    Ktrast &r = w.rast;
    extern_label_set("Ktrast", l);
    FILE *f = fp_tmp_file;
    std::string v = "NULL";
    // An empty name counts as none here, unlike the path of an image, where an empty text still
    // gets its array.
    if (r.name && *r.name) {
        v = std::string(l) + "_path";
        fprintf(f, "    static char %s[] = {%s};\n", v.c_str(), cstr(r.name).c_str());
    }
    fprintf(f, "    Ktrast  %s =\n", l);
    fprintf(f, "    {   {KORAST,0,1}, %s,%d,%d,%d,%d,\n", name(r.mode, tb_rast_mode_def).c_str(),
            r.x, r.y, r.w, r.h);
    fprintf(f, "        %s, 0,NULL, 0\n    };\n", v.c_str());
}

void c_button(const char *l)
{
    Ktbutn &b = w.button;
    extern_label_set("Ktbutn", l);
    std::string on = callback(text_of(b.subon)), off = callback(text_of(b.suboff));
    FILE *f = fp_tmp_file;
    std::string sym = "NULL";
    // Font -1 marks sym as a bitmap file instead of a caption. An empty sym with font -1 goes to
    // the second branch and becomes an empty caption array, since an empty file name would be
    // refused by bitmap().
    if (b.font == -1 && b.sym && *b.sym) {
        sym = "(char*)" + bitmap(b.sym) + "_bits";
    } else if (b.sym) {
        sym = std::string(l) + "_sym";
        fprintf(f, "    static char %s[] = {%s};\n", sym.c_str(), cstr(b.sym).c_str());
    }
    fprintf(f, "    Ktbutn  %s =\n", l);
    fprintf(f, "    {   {KOBUTN,0,1}, %s,%d,%d,%d,%d,%d,\n",
            name(b.mode, tb_button_mode_def).c_str(), b.x, b.y, b.w, b.h, b.wh);
    fprintf(f, "        %s,%s,%s,%s,%s,%s,%s,%s,\n", name(b.font, tb_font_def).c_str(), sym.c_str(),
            colour(b.pc1).c_str(), colour(b.pc2).c_str(), colour(b.hc1).c_str(),
            colour(b.hc2).c_str(), colour(b.sc1).c_str(), colour(b.sc2).c_str());
    // The id comes from the work area's butn_id and not from the button record, unlike the kinds
    // that read theirs with text_of.
    fprintf(f, "        %s,%s,%s,%d,0,0\n    };\n", ident(w.butn_id).c_str(), on.c_str(),
            off.c_str(), b.flg);
}

void c_sbar(const char *l)
{
    Ktsbar &s = w.sbar;
    extern_label_set("Ktsbar", l);
    std::string cb = callback(text_of(s.sub));
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktsbar  %s =\n", l);
    fprintf(f, "    {   {KOSBAR,0,1}, %s,%d,%d,%d,%d,%d,\n", name(s.mode, tb_sbar_mode_def).c_str(),
            s.x, s.y, s.w, s.h, s.bl);
    fprintf(f, "        %s,%s,%s,%s,%s,%d, 0\n    };\n", colour(s.pc).c_str(), colour(s.bc).c_str(),
            colour(s.hc1).c_str(), colour(s.hc2).c_str(), cb.c_str(), s.bp);
}

void c_input(const char *l)
{
    Ktinput &i = w.input;
    // Two bytes for each of len characters and two more: a length of 10 gives 22. The array has no
    // initialiser, so as a file scope object it starts as zeros, that is, as an empty text.
    int size = i.len * 2 + 2;
    fprintf(fp_hed_file, "    extern  char    %s_dat[%d];\n", l, size);
    extern_label_set("Ktinput", l);
    std::string b = callback(text_of(i.subb)), e = callback(text_of(i.sube));
    FILE *f = fp_tmp_file;
    fprintf(f, "    char    %s_dat[%d];\n", l, size);
    fprintf(f, "    Ktinput %s =\n", l);
    fprintf(f, "    {   {KOINPUT,0,1}, %s,%d,%d,%d,%s,%s_dat,%s,%s,\n",
            name(i.mode, tb_input_mode_def).c_str(), i.x, i.y, i.len,
            name(i.font, tb_font_def).c_str(), l, colour(i.fc).c_str(), colour(i.bc).c_str());
    fprintf(f, "        %s,%s,%s, 0,0\n    };\n", ident(text_of(i.id)).c_str(), b.c_str(),
            e.c_str());
}

void c_itext(const char *l)
{
    Ktitext &i = w.itext;
    fprintf(fp_hed_file, "    extern  char    %s_dat[];\n", l);
    extern_label_set("Ktitext", l);
    std::string b = callback(text_of(i.subb)), e = callback(text_of(i.sube));
    FILE *f = fp_tmp_file;
    // The same grid formula as for a text object, but without an initialiser: the field starts
    // empty, so no stored text can make the array larger.
    fprintf(f, "    char    %s_dat[%ld];\n", l, ((long)i.c * i.l + 1) * 2);
    fprintf(f, "    Ktitext %s =\n", l);
    fprintf(f, "    {   {KOITEXT,0,1}, %s,%d,%d,%d,%d,%s,%s,%s,%s_dat,\n",
            name(i.mode, tb_itext_mode_def).c_str(), i.x, i.y, i.c, i.l, colour(i.fc).c_str(),
            colour(i.bc).c_str(), name(i.font, tb_font_def).c_str(), l);
    fprintf(f, "        %s,%s,%s, 0,0\n    };\n", ident(text_of(i.id)).c_str(), b.c_str(),
            e.c_str());
}

void c_poit(const char *l)
{
    Ktpoit &p = w.poit;
    extern_label_set("Ktpoit", l);
    std::string cb = callback(text_of(p.sub));
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktpoit  %s =\n", l);
    fprintf(f, "    {   {KOPOIT,0,1}, %s,%d,%d,%d,%d,%s,%s,0\n    };\n",
            name(p.butn, tb_mask_def).c_str(), p.x, p.y, p.w, p.h, ident(text_of(p.pid)).c_str(),
            cb.c_str());
}

void c_move(const char *l)
{
    Ktmove &m = w.move;
    extern_label_set("Ktmove", l);
    std::string cb = callback(text_of(m.sub));
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktmove  %s =\n", l);
    fprintf(f, "    {   {KOMOVE,0,1}, %s,%d,%d,%d,%d,%s,0\n    };\n",
            name(m.mask, tb_mask_def).c_str(), m.x, m.y, m.w, m.h, cb.c_str());
}

void c_canv(const char *l)
{
    Ktcanv &c = w.canv;
    extern_label_set("Ktcanv", l);
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktcanv  %s =\n", l);
    fprintf(f, "    {   {KOCANV,0,1}, %s,%d,%d,%d,%d,%d,\n", name(c.mode, tb_canv_mode_def).c_str(),
            c.x, c.y, c.w, c.h, c.wh);
    fprintf(f, "        %d,%d,%d,%d,%s,%s,%s,%s,NULL\n    };\n", c.cw, c.ch, c.dx, c.dy,
            colour(c.cc).c_str(), colour(c.pc).c_str(), colour(c.hc).c_str(),
            colour(c.bc).c_str());
}

/* The first line of the new drawing objects. */
template <typename R>
void nobj_head(FILE *f, const char *l, const char *type, const char *ko, R &r,
               const std::string &tdata)
{
    // Writes the part of the initialiser that rectangles, arcs and polygons have in common and
    // leaves it open. The caller has to go on with the tile data, the second paint mode and the
    // geometry, and close the brace. The template needs a record with these member names, not a
    // common base.
    fprintf(f, "    %-8s%s =\n", type, l);
    fprintf(f, "    {   {%s,0,1}, %s,%s,%d,%s,%s,%s,%s, %s,%d,\n", ko,
            name(r.mode, tb_nobj_mode_def).c_str(), name(r.func, tb_function_def).c_str(), r.fw,
            name(r.dash, tb_nobj_dash_def).c_str(), name(r.fmode, tb_nobj_paint_mode_def).c_str(),
            colour(r.ff).c_str(), colour(r.fb).c_str(), name(r.tile, tb_nobj_tile_def).c_str(),
            r.ptn);
    (void)tdata;
}

void c_nrect(const char *l)
{
    Ktnrect &r = w.nrect;
    extern_label_set("Ktnrect", l);
    std::string d, wd, ht;
    // tile writes to the .inc piece and not to .tmp, so its place relative to the record text is
    // free. It must run before the results are printed.
    tile(r.tile, r.bit, &d, &wd, &ht);
    FILE *f = fp_tmp_file;
    nobj_head(f, l, "Ktnrect", "KONRECT", r, d);
    fprintf(f, "        %s,%s,%s,%s,%s,%s,%d,%d,%d,%d\n    };\n", d.c_str(), wd.c_str(),
            ht.c_str(), name(r.pmode, tb_nobj_paint_mode_def).c_str(), colour(r.pf).c_str(),
            colour(r.pb).c_str(), r.x, r.y, r.w, r.h);
}

void c_narc(const char *l)
{
    Ktnarc &r = w.narc;
    extern_label_set("Ktnarc", l);
    std::string d, wd, ht;
    tile(r.tile, r.bit, &d, &wd, &ht);
    FILE *f = fp_tmp_file;
    nobj_head(f, l, "Ktnarc", "KONARC", r, d);
    fprintf(f, "        %s,%s,%s,%s,%s,%s,%s,%d,%d,%d,%d,%d,%d\n    };\n", d.c_str(), wd.c_str(),
            ht.c_str(), name(r.pmode, tb_nobj_paint_mode_def).c_str(), colour(r.pf).c_str(),
            colour(r.pb).c_str(), name(r.amode, tb_arc_type_def).c_str(), r.x, r.y, r.w, r.h,
            r.as, r.ae);
}

void c_npoly(const char *l)
{
    Ktnpoly &r = w.npoly;
    std::string arr = std::string(l) + "_dat";
    bool pts = r.pc > 0 && r.pt;
    if (r.pc > 0)
        fprintf(fp_hed_file, "    extern  Ktptdt   %s[];\n", arr.c_str());
    extern_label_set("Ktnpoly", l);
    std::string d, wd, ht;
    tile(r.tile, r.bit, &d, &wd, &ht);
    FILE *f = fp_tmp_file;
    // The point array has to be out before nobj_head, which opens the record's initialiser;
    // written later it would land inside the braces.
    if (pts)
        point_array(f, l, (const short *)r.pt, r.pc, false);
    nobj_head(f, l, "Ktnpoly", "KONPOLY", r, d);
    fprintf(f, "        %s,%s,%s,%s,%s,%s,%d,%d,%d,%s\n    };\n", d.c_str(), wd.c_str(),
            ht.c_str(), name(r.pmode, tb_nobj_paint_mode_def).c_str(), colour(r.pf).c_str(),
            colour(r.pb).c_str(), r.x, r.y, r.pc, pts ? arr.c_str() : "NULL");
}

void c_group(const char *l)
{
    ST_FIL_GROUP &g = w.group;
    const char *sn = struct_name(g.struc);
    // An unknown type code is put in as its number, so that the text can still be built. The
    // source is refused in the same step, so that text is not meant to compile.
    std::string s = sn ? sn : std::to_string(g.struc);
    if (!sn)
        df_source_refuse(l, s.c_str(), "(group member type) names no record type");
    if (fp_hed_file)
        fprintf(fp_hed_file, "    extern  %s *%s[];\n", s.c_str(), l);
    /* the group arrays follow every object, which they refer to */
    std::string &f = groups;
    // The offset of this array inside the waiting text, taken before anything is added.
    // df_csource_flush turns it into a position in .tmp.
    group_starts.emplace_back((long)f.size(), l);
    f += "    " + s + " *" + l + "[] =\n    {\n";
    for (int i = 0; i < g.cnt && g.label; i++) {
        // Just a usable name is entered for the membership test at the end, so a bad one is
        // reported once and not a second time as an unknown object.
        if (c_name(g.label[i], "group member"))
            members.emplace_back(l, g.label[i]);
        // For code 0 the array is of Ktobj pointers and the address of hed fits without a cast.
        // For another type the cast turns the address of the head into a pointer to the record: a
        // KOTEXT group writes (Kttext *)&t1.hed.
        if (g.struc != 0)
            f += "        (" + s + " *)&" + g.label[i] + ".hed,\n";
        else
            f += std::string("        &") + g.label[i] + ".hed,\n";
    }
    // The NULL ends the array for whoever walks it, since its length is written nowhere else. An
    // empty group consists of this entry alone.
    f += "        NULL\n    };\n";
}


/* ------------------------------------------------------------------ */
/* Menus, data fields, lists and tables                                */
/* ------------------------------------------------------------------ */

/* A real number written into the source: an infinity or a NaN has no C
   constant, so it refuses the source (what names the value). */
bool finite_number(double v, const char *what)
{
    // The printf formats would write such a value as a word like inf or nan, which the compiler
    // would take for an undeclared name. As with c_name, the caller goes on writing after the
    // refusal.
    if (std::isfinite(v))
        return true;
    df_source_refuse(obj.c_str(), std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf",
                     (std::string("(") + what + ") is not a finite number").c_str());
    return false;
}

/* A data value without its quotes ("" for a type without one). */
std::string bare_value(int type, int *data)
{
    // Codes 6 to 8 are text, whose characters are written by the callers through cstr, so there is
    // no number to give back.
    if (type >= 6 && type <= 8)
        return "";
    // The pointer is declared as int * but leads to a float for codes 3 to 5 and to a double for
    // codes 12 to 14. memcpy reads them without assuming the type or the alignment. A value that
    // is not finite is refused here and still formatted below.
    if (data && type >= 3 && type <= 5) {
        float f;
        memcpy(&f, data, sizeof f);
        finite_number(f, "data value");
    } else if (data && type >= 12 && type <= 14) {
        double d;
        memcpy(&d, data, sizeof d);
        finite_number(d, "data value");
    }
    char buf[DF_NUMBER_FORM];
    if (pr_data_value_get(type, data, buf, sizeof buf) != 0)
        return "";
    std::string v = buf;
    v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
    return v;
}

/* The C type of a data variable of type t (0 to 20), "" for text. */
const char *data_ctype(int t)
{
    // The codes come in groups of three to a C type: 4 is a float, 10 a short, 16 an unsigned int.
    // Codes above 17 are taken as unsigned short, so callers must have ruled out values beyond 20.
    if (t <= 2) return "int";
    if (t <= 5) return "float";
    if (t <= 8) return "char";
    if (t <= 11) return "short";
    if (t <= 14) return "double";
    if (t <= 17) return "unsigned int";
    return "unsigned short";
}

/* The declaration of the data variable var of type t (text of size
   bytes), in the layout of the data fields. */
std::string data_decl(int t, const std::string &var, long size)
{
    char buf[300];
    // Folds the three codes of each type into one case, and just the text case uses size. data_var
    // prints the same string as the extern line and as the definition, which keeps the two in
    // agreement.
    switch (t <= 2 ? 0 : t <= 5 ? 1 : t <= 8 ? 2 : t <= 11 ? 3 : t <= 14 ? 4 : t <= 17 ? 5 : 6) {
    case 0: snprintf(buf, sizeof buf, "int     %s", var.c_str()); break;
    case 1: snprintf(buf, sizeof buf, "float   %s", var.c_str()); break;
    case 2: snprintf(buf, sizeof buf, "char    %s[%ld]", var.c_str(), size); break;
    case 3: snprintf(buf, sizeof buf, "short     %s", var.c_str()); break;
    case 4: snprintf(buf, sizeof buf, "double   %s", var.c_str()); break;
    case 5: snprintf(buf, sizeof buf, "unsigned int     %s", var.c_str()); break;
    default: snprintf(buf, sizeof buf, "unsigned short     %s", var.c_str()); break;
    }
    return buf;
}

/* The initial value of a variable: 16-bit values widened with their sign
   are cast back, so that the initialiser fits its variable. */
std::string init_value(int t, int *data)
{
    std::string v = bare_value(t, data);
    // With code 18 and a value text of -1, the result is (unsigned short)-1, which C converts to
    // 65535. The cast covers the signed codes 9 to 11 as well.
    if ((t >= 9 && t <= 11) || t >= 18)
        return std::string("(") + data_ctype(t) + ")" + v;
    return v;
}

/* The data variable "%s_dat" of a data field: declared in the header,
   initialised in .tmp; the record's member ("(int *)&..." or NULL). */
std::string data_var(const char *l, int t, int *data, int clum, int lines)
{
    std::string var = std::string(l) + "_dat";
    // A type outside the known range gets no variable at all, neither in the header nor in .tmp,
    // and the record holds a typed NULL.
    if (t < 0 || t > 20)
        return "(int *)NULL";
    const char *text = t >= 6 && t <= 8 && data ? (const char *)data : "";
    // Room for clum characters on each line at two bytes, plus two: 10 by 3 gives 62. A longer
    // stored text raises it to its length plus the NUL. For numeric types the size is worked out
    // too, but data_decl ignores it.
    long size = (2L * clum * lines + 2);
    if ((long)strlen(text) + 1 > size)
        size = (long)strlen(text) + 1;
    std::string decl = data_decl(t, var, size);
    fprintf(fp_hed_file, "    extern  %s;\n", decl.c_str());
    if (t >= 6 && t <= 8) {
        fprintf(fp_tmp_file, "    %s = { %s };\n", decl.c_str(), cstr(text).c_str());
        return "(int *)&" + var + "[0]";
    }
    fprintf(fp_tmp_file, "    %s = { %s };\n", decl.c_str(), init_value(t, data).c_str());
    return "(int *)&" + var;
}

void c_idata(const char *l)
{
    Ktidata &d = w.idata;
    // Called before the record is opened, because it writes the definition of the variable to
    // .tmp. The same order holds for the other data fields.
    std::string var = data_var(l, d.type, d.data, d.c, 1);
    extern_label_set("Ktidata", l);
    std::string b = callback(text_of(d.subb)), e = callback(text_of(d.sube));
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktidata %s =\n", l);
    fprintf(f, "    {   {KOIDATA,0,1}, %s,%d,%d,%d,%d,%d,\n", name(d.mode, tb_idata_mode_def).c_str(),
            d.x, d.y, d.w, d.h, d.c);
    fprintf(f, "        %s,%s,%s,%s,%s,\n", name(d.font, tb_font_def).c_str(), colour(d.fc).c_str(),
            colour(d.bc).c_str(), colour(d.hc).c_str(), colour(d.sc).c_str());
    fprintf(f, "        %s,%s,%d,%s,%s,\n", name(d.posi, tb_table_posi_def).c_str(),
            name(d.type, tb_table_dat_def).c_str(), d.prec, var.c_str(),
            ident(text_of(d.id)).c_str());
    fprintf(f, "        %s,%s,0,NULL,0\n    };\n", b.c_str(), e.c_str());
}

void c_data2(const char *l)
{
    Ktdata2 &d = w.data2;
    // Any of the top four bits set means a text format. data_var is then given 8, which it treats
    // as char; otherwise the low four bits are the type code. So 0x10000000 makes a char array,
    // and 4 makes a float.
    bool text = ((unsigned)d.type & 0xF0000000u) != 0;
    int t = text ? 8 : (d.type & 0xF);
    std::string var = data_var(l, t, d.data, d.c, 1);
    extern_label_set("Ktdata2", l);
    std::string b = callback(text_of(d.subb)), e = callback(text_of(d.sube));
    char type[256];
    // The record gets the spelling of the full type value, not of the reduced code t, which serves
    // just to declare the variable.
    pr_data2_type_get(d.type, type);
    FILE *f = fp_tmp_file;
    fprintf(f, "    Ktdata2 %s =\n", l);
    fprintf(f, "    {   {KODATA2,0,1}, %s,%d,%d,%d,%d,%d,\n", name(d.mode, tb_idata_mode_def).c_str(),
            d.x, d.y, d.w, d.h, d.c);
    fprintf(f, "        %s,%s,%s,%s,%s,\n", name(d.font, tb_font_def).c_str(), colour(d.fc).c_str(),
            colour(d.bc).c_str(), colour(d.hc).c_str(), colour(d.sc).c_str());
    fprintf(f, "        %s,%s,%s,%s,%s,%s,\n", type, name(d.iposi, tb_table_posi_def).c_str(),
            name(d.posi, tb_table_posi_def).c_str(), name(d.iattr, tb_data2_attr_def).c_str(),
            name(d.attr, tb_data2_attr_def).c_str(), name(d.zero, tb_data2_zero_def).c_str());
    fprintf(f, "        %d,%s,%d,%s,%s,\n", d.cposi, name(d.ctype, tb_key_mode_def).c_str(), d.prec,
            var.c_str(), ident(text_of(d.id)).c_str());
    fprintf(f, "        %s,%s,0,NULL,0\n    };\n", b.c_str(), e.c_str());
}

void c_data3(const char *l)
{
    Ktdata3 &d = w.data3;
    FILE *f = fp_tmp_file;
    std::string chk = "NULL";
    // The check text gets its own static array, written before the record that names it; an empty
    // one counts as none.
    if (d.chk && *d.chk) {
        chk = std::string(l) + "_chk";
        fprintf(f, "    static  char    %s[] = {%s};\n", chk.c_str(), cstr(d.chk).c_str());
    }
    std::string var = data_var(l, d.type, d.data, d.c, d.line);
    extern_label_set("Ktdata3", l);
    std::string b = callback(text_of(d.subb)), e = callback(text_of(d.sube));
    fprintf(f, "    Ktdata3 %s =\n", l);
    fprintf(f, "    {   {KODATA3,0,1}, %s,%d,%d,%d,%d,%d,%d,%s,\n",
            name(d.mode, tb_idata_mode_def).c_str(), d.x, d.y, d.w, d.h, d.c, d.line,
            name(d.font, tb_font_def).c_str());
    fprintf(f, "        %s,%s,%s,%s,%s,%s,%s,%d,\n", colour(d.fc).c_str(), colour(d.bc).c_str(),
            colour(d.hc).c_str(), colour(d.sc).c_str(), name(d.posi, tb_table_posi_def).c_str(),
            name(d.posi2, tb_data3_posi2_def).c_str(), name(d.type, tb_table_dat_def).c_str(),
            d.prec);
    // Both limits are printed with %f below, so they have to be finite. They are tested whether or
    // not the limit mode uses them.
    finite_number(d.max, "upper limit");
    finite_number(d.min, "lower limit");
    fprintf(f, "        %s,%f,%f,%d,%s,0x%x,%s,%s,%d,%d,\n",
            name(d.limit, tb_data3_limit_def).c_str(), d.max, d.min, d.idec,
            name(d.hmd, tb_data3_hmd_def).c_str(), (unsigned)d.sp, colour(d.hmdc).c_str(),
            name(d.imod, tb_key_mode_def).c_str(), d.cx, d.cy);
    fprintf(f, "        %s,NULL,\n", chk.c_str());
    fprintf(f, "        %s,%s,%s,%s,KIOFF,NULL,0\n    };\n", var.c_str(),
            ident(text_of(d.id)).c_str(), b.c_str(), e.c_str());
}

void c_ntext(const char *l)
{
    Ktntext &n = w.ntext;
    const char *t = n.text ? n.text : "";
    // The array is at least n.size bytes and grows to hold the stored text and its NUL, because a
    // literal longer than its array would not compile. The header line uses the same number, so it
    // has to be settled first.
    long size = n.size;
    if ((long)strlen(t) + 1 > size)
        size = (long)strlen(t) + 1;
    fprintf(fp_hed_file, "    extern  char    %s_dat[%ld];\n", l, size);
    extern_label_set("Ktntext", l);
    std::string b = callback(text_of(n.subb)), e = callback(text_of(n.sube));
    FILE *f = fp_tmp_file;
    fprintf(f, "    char    %s_dat[%ld] = { \"", l, size);
    pr_c_text_str_write(f, t);
    fputs("\" };\n", f);
    fprintf(f, "    Ktntext %s =\n", l);
    fprintf(f, "    {   {KONTEXT,0,1}, %s,%d,%d,%d,%d,%d,%d,\n",
            name(n.mode, tb_ntext_mode_def).c_str(), n.x, n.y, n.c, n.l, n.mc, n.ml);
    fprintf(f, "        %s,%s_dat,%d,%s,%s,%s,%s,%s,\n", name(n.font, tb_font_def).c_str(), l,
            n.size, colour(n.fc).c_str(), colour(n.bc).c_str(), colour(n.pc).c_str(),
            colour(n.hc).c_str(), colour(n.sc).c_str());
    fprintf(f, "        %s,%s,%s,%s, NULL,0\n    };\n", ident(text_of(n.id)).c_str(), b.c_str(),
            e.c_str(), name(n.flg, tb_keyin_mode_def).c_str());
}

void c_menu(const char *l)
{
    Ktmenu &m = w.menu;
    extern_label_set("Ktmenu", l);
    std::string cb = callback(text_of(m.sub));
    FILE *f = fp_tmp_file;
    std::string title = "NULL";
    // Just a NULL title leaves NULL in the record; an empty one still gets an array.
    if (m.ttext) {
        title = std::string(l) + "_ttext";
        fprintf(f, "    static char %s[] = {%s};\n", title.c_str(), cstr(m.ttext).c_str());
    }
    // Holds the C expression for each entry, while the loop writes the arrays these expressions
    // name. The item array can be written only after that, in one go.
    std::vector<std::string> items;
    for (int i = 0; m.itext && m.itext[i]; i++) {
        // With font -1 the entries are bitmap files and not texts. The arrays of text entries are
        // numbered by their index, as in m1_item_sym_0.
        if (m.ifont == -1) {
            items.push_back("(char*)" + bitmap(m.itext[i]) + "_bits");
        } else {
            items.push_back(std::string(l) + "_item_sym_" + std::to_string(i));
            fprintf(f, "    static char %s[] = {%s};\n", items.back().c_str(),
                    cstr(m.itext[i]).c_str());
        }
    }
    fprintf(f, "    char    *%s_item[] =\n    {\n", l);
    for (const std::string &i : items)
        fprintf(f, "        %s,\n", i.c_str());
    fputs("        NULL\n    };\n", f);
    fprintf(f, "    Ktmenu  %s =\n", l);
    fprintf(f, "    {   {KOMENU,0,1}, %s,%d,%d,%d,%d,\n", name(m.mask, tb_mask_def).c_str(), m.x, m.y,
            m.w, m.h);
    fprintf(f, "        %d,%d,%s,%s,%s,%s_item,\n", m.mw, m.mh, name(m.tfont, tb_font_def).c_str(),
            title.c_str(), name(m.ifont, tb_font_def).c_str(), l);
    fprintf(f, "        %d,%d,%s,%s,%s, %s,0,0\n    };\n", m.iw, m.ih, colour(m.mc).c_str(),
            colour(m.tc).c_str(), colour(m.ic).c_str(), cb.c_str());
}

/* "&pane" of a pane label, declared before its use; "NULL" without. */
std::string pane_ref(const char *pane)
{
    // No pane, an empty label and the text NULL all mean none, and none of them is refused.
    if (!pane || !*pane || !strcmp(pane, "NULL"))
        return "NULL";
    if (!c_name(pane, "menu pane"))
        return "NULL";
    // The pane may be generated later than the menu that opens it, so it is declared first; C
    // allows the line to be repeated. It goes straight to .tmp, so callers have to fetch the
    // reference before they open an initialiser. check_names compares the type given here with the
    // definition.
    fprintf(fp_tmp_file, "    extern  Ktmpane %s;\n", pane);
    return std::string("&") + pane;
}

void c_nmenu(const char *l)
{
    Ktnmenu &n = w.nmenu;
    extern_label_set("Ktnmenu", l);
    std::string b = callback(text_of(n.subb)), e = callback(text_of(n.sube));
    FILE *f = fp_tmp_file;
    std::string sym = "NULL";
    if (n.sym) {
        sym = std::string(l) + "_sym";
        fprintf(f, "    static char %s[] = {%s};\n", sym.c_str(), cstr(n.sym).c_str());
    }
    // The pane's label is kept in the work area, not read from the record. The call stands before
    // the record text because it may write an extern line.
    std::string pane = pane_ref(w.nmenu_pane);
    fprintf(f, "    Ktnmenu %s =\n", l);
    fprintf(f, "    {   {KONMENU,0,1}, %s,%s,%d,%d,%d,%d,%d,%s,\n",
            name(n.mode, tb_nmenu_mode_def).c_str(), name(n.mask, tb_mask_def).c_str(), n.x, n.y,
            n.w, n.h, n.wh, name(n.font, tb_font_def).c_str());
    fprintf(f, "        %s,%s,%s,%s,%s,%s,\n", sym.c_str(), colour(n.pc).c_str(),
            colour(n.sc).c_str(), colour(n.hc).c_str(), colour(n.bc).c_str(), pane.c_str());
    fprintf(f, "        %s,%s,%s,%s,NULL,0\n    };\n", ident(text_of(n.id)).c_str(), b.c_str(),
            e.c_str(), onoff(n.flg).c_str());
}

void c_mpane(const char *l)
{
    Ktmpane &p = w.mpane;
    fprintf(fp_hed_file, "    extern  Ktmitem %s_item[];\n", l);
    extern_label_set("Ktmpane", l);
    FILE *f = fp_tmp_file;
    // Collected in a first pass over the items, which writes their bitmaps, texts and pane
    // declarations. The second pass writes the item array itself, using the same index for both
    // vectors and the items.
    std::vector<std::string> syms, panes;
    for (int i = 0; p.item && p.item[i].type != 0; i++) {
        Ktmitem &it = p.item[i];
        // Type 2 is a bitmap item. It gets a Ktbitmap record with size and bits, and the item
        // points at that record; the other types point at a text array. An item without text gets
        // an empty one.
        if (it.type == 2) {
            std::string s = bitmap(it.sym);
            fprintf(f, "    Ktbitmap    %s_bit%d =\n", l, i);
            fprintf(f, "    {    KBDATA,%s_width,%s_height,0,0,(char*)%s_bits\n    };\n", s.c_str(),
                    s.c_str(), s.c_str());
            syms.push_back("(char*)&" + std::string(l) + "_bit" + std::to_string(i));
        } else {
            syms.push_back(std::string(l) + "_mitem_sym_" + std::to_string(i));
            fprintf(f, "    static char %s[] = {%s};\n", syms.back().c_str(),
                    cstr(it.sym ? it.sym : "").c_str());
        }
        // One entry is added for every item, also when it has no pane, so that panes stays in step
        // with syms.
        panes.push_back(pane_ref((const char *)it.pane));
    }
    fprintf(f, "    Ktmitem %s_item[] =\n    {\n", l);
    for (size_t i = 0; i < syms.size(); i++) {
        Ktmitem &it = p.item[i];
        fprintf(f, "        { %s,%s,%s,(char*)%s,%s,%s },\n",
                name(it.type, tb_nmenu_item_type_def).c_str(), colour(it.sc).c_str(),
                syms[i].c_str(), panes[i].c_str(), ident(text_of(it.id)).c_str(),
                name(it.flg, tb_onoff_def).c_str());
    }
    // The type 0 ends the array, the same sign by which the loop above found the end of the stored
    // items.
    fputs("        { 0, NULL, NULL, (char*)NULL, 0, 0 }\n    };\n", f);
    std::string title = "NULL";
    if (p.titl) {
        title = std::string(l) + "_mpane_titl";
        fprintf(f, "    static char %s[] = {%s};\n", title.c_str(), cstr(p.titl).c_str());
    }
    // A pane record has no object head such as {KOMENU,0,1}. This is why df_csource keeps panes
    // out of the labels a group may hold.
    fprintf(f, "    Ktmpane %s =\n", l);
    fprintf(f, "    {   %d,%d,%s,%s,%s,%s,%s,%s_item\n    };\n", p.w, p.h, colour(p.pc).c_str(),
            colour(p.hc).c_str(), colour(p.bc).c_str(), name(p.font, tb_font_def).c_str(),
            title.c_str(), l);
}

void c_list(const char *l)
{
    Ktlist &s = w.list;
    extern_label_set("Ktlist", l);
    std::string cb = callback(text_of(s.sub));
    FILE *f = fp_tmp_file;
    std::string title = "NULL";
    if (s.title) {
        title = std::string(l) + "_title";
        fprintf(f, "    static char %s[] = {%s};\n", title.c_str(), cstr(s.title).c_str());
    }
    // Counts the items up to the one without a text while writing their text arrays. The count is
    // kept for the loop that fills the item array, so the numbers in the names match.
    int n = 0;
    for (; s.item && s.item[n].sym; n++)
        fprintf(f, "    static char %s_item_sym_%d[] = {%s};\n", l, n, cstr(s.item[n].sym).c_str());
    fprintf(f, "    Ktlitem %s_item[] =\n    {\n", l);
    for (int i = 0; i < n; i++) {
        Ktlitem &it = s.item[i];
        fprintf(f, "        { %s_item_sym_%d,%s,%s,%s,%s,OFF,%ld },\n", l, i, colour(it.fc).c_str(),
                colour(it.bc).c_str(), colour(it.sfc).c_str(), colour(it.sbc).c_str(),
                (long)it.id);
    }
    fputs("        { NULL,NULL,NULL,NULL,NULL,OFF,0 }\n    };\n", f);
    char mode[256];
    pr_list_mode_get(s.mode, mode);
    fprintf(f, "    Ktlist %s =\n", l);
    fprintf(f, "    {   {KOLIST,0,1}, %s,%d,%d,%d,%d,%d,%d,%d,%d,\n", mode, s.x, s.y, s.w, s.h, s.hl,
            s.wh, s.th, s.arow);
    fprintf(f, "        %s,%s,%s,%s,%s,%s_item,\n", name(s.ds, tb_list_ds_def).c_str(),
            name(s.posi, tb_table_posi_def).c_str(), name(s.tfont, tb_font_def).c_str(),
            title.c_str(), name(s.ifont, tb_font_def).c_str(), l);
    fprintf(f, "        %d,%s,%s,%s,%s,%s,%s,%s,\n", s.stl, colour(s.pc).c_str(), colour(s.hc).c_str(),
            colour(s.sc).c_str(), colour(s.lc).c_str(), colour(s.kc).c_str(), colour(s.tc).c_str(),
            colour(s.tbc).c_str());
    fprintf(f, "        %s,%s,NULL,0\n    };\n", ident(text_of(s.id)).c_str(), cb.c_str());
}

/* The variable of a table cell: "static" declaration, NULL member
   outside the data types. */
std::string cell_var(FILE *f, const char *l, int i, int t, long size, int *data, bool init)
{
    // Cell variables are named by label and running index, as in t1_0 and t1_1. An object labelled
    // t1_0 would clash with the first cell of table t1, and check_names catches that.
    std::string var = std::string(l) + "_" + std::to_string(i);
    if (t < 0 || t > 20)
        return "NULL";
    if (t >= 6 && t <= 8) {
        const char *text = init && data ? (const char *)data : "";
        // A stored text longer than the cell widens the array to its length and the NUL. Without
        // init the text is taken as empty, so the size stays as the caller gave it unless it is
        // below 1.
        if ((long)strlen(text) + 1 > size)
            size = (long)strlen(text) + 1;
        if (init)
            fprintf(f, "    static  char    %s[%ld] = { %s };\n", var.c_str(), size,
                    cstr(text).c_str());
        else
            fprintf(f, "    static  char    %s[%ld];\n", var.c_str(), size);
        return "(int *)&" + var + "[0]";
    }
    const char *ct = data_ctype(t);
    // Chosen so that at least one blank is left: int is padded to 8 columns, "unsigned int" with
    // 12 letters to 16. The subtraction below is unsigned and would wrap if the type were longer
    // than the width.
    size_t width = strlen(ct) < 8 ? 8 : 16;
    std::string pad(width - strlen(ct), ' ');
    if (init)
        fprintf(f, "    static  %s%s%s = %s;\n", ct, pad.c_str(), var.c_str(),
                init_value(t, data).c_str());
    else
        fprintf(f, "    static  %s%s%s;\n", ct, pad.c_str(), var.c_str());
    return "(int *)&" + var;
}

/* A table's column or row heading settings (Ktcset or Ktlset, the two
   of one shape): each title as its own array, then the rows, ended by -1. */
template <class S>
void heading_set(FILE *f, const char *type, const std::string &var, int rows, S *set, int n,
                 int S::*count)
{
    // A title array is written for every row, also for one without a title, where it is empty; the
    // row itself then holds NULL. The numbering therefore follows the row index without gaps.
    for (int i = 0; i < n; i++)
        fprintf(f, "    static char %s_titl_%d[] = {%s};\n", var.c_str(), i,
                cstr(set[i].titl).c_str());
    // rows has to be at least n + 1, to leave a place for the ending row. The callers work it out,
    // as the header line needs the same number.
    fprintf(f, "    %s  %s[%d] =\n    {\n", type, var.c_str(), rows);
    for (int i = 0; i < n; i++) {
        S &c = set[i];
        std::string title = c.titl ? var + "_titl_" + std::to_string(i) : "NULL";
        // The pointer to member picks the first value of the row, clum for a Ktcset and line for a
        // Ktlset; the remaining members have the same names in both.
        fprintf(f, "        { %d,%s,%s,%s,%s },\n", c.*count, name(c.font, tb_font_def).c_str(),
                title.c_str(), colour(c.col).c_str(), name(c.posi, tb_table_posi_def).c_str());
    }
    fputs("        { -1,0,NULL,NULL,0 }\n    };\n", f);
}

void c_table(const char *l)
{
    Kttable &t = w.table;
    int ccnt = w.ct_cset, lcnt = w.ct_lset;
    // Counted from the stored lists, which end at a column or line number of -1 and at a negative
    // cell mode. A missing list counts as zero.
    int nc = 0, nl = 0, nd = 0;
    while (t.cset && t.cset[nc].clum != -1)
        nc++;
    while (t.lset && t.lset[nl].line != -1)
        nl++;
    while (t.dset && t.dset[nd].mode >= 0)
        nd++;
    // The column count divides the number of cells further down, so it may not be zero when there
    // are cells. The return comes before any text of this table is written.
    if (nd > 0 && ccnt <= 0) {
        df_source_refuse(l, l, "(a table with cell settings) has no column count");
        return;
    }
    std::string cs = std::string(l) + "_cset", ls = std::string(l) + "_lset",
                ds = std::string(l) + "_dset";
    // The larger of the set count and the number of stored rows, plus one for the ending row: a
    // count of 5 with 3 stored settings gives 6.
    int crows = (ccnt > nc ? ccnt : nc) + 1, lrows = (lcnt > nl ? lcnt : nl) + 1;
    // Rows needed for the cells and the ending entry. With 3 columns, 7 cells need 7 / 3 + 1 = 3
    // rows; 6 cells need 3 as well, as the ending entry then starts a row of its own. This local
    // number hides the file's string of the same name.
    int groups = nd > 0 ? nd / ccnt + 1 : 0;
    int drows = lcnt + 1 > groups ? lcnt + 1 : groups;
    if (nc)
        fprintf(fp_hed_file, "    extern  Ktcset  %s[%d];\n", cs.c_str(), crows);
    if (nl)
        fprintf(fp_hed_file, "    extern  Ktlset  %s[%d];\n", ls.c_str(), lrows);
    if (nd)
        fprintf(fp_hed_file, "    extern  Ktdset  %s[%d][%d];\n", ds.c_str(), drows, ccnt);
    extern_label_set("Kttable", l);
    std::string b = callback(text_of(t.subb)), e = callback(text_of(t.sube));
    FILE *f = fp_tmp_file;
    if (nc)
        heading_set(f, "Ktcset", cs, crows, t.cset, nc, &Ktcset::clum);
    if (nl)
        heading_set(f, "Ktlset", ls, lrows, t.lset, nl, &Ktlset::line);
    if (nd) {
        // The cell variables have to be written before the array that points at them. They carry
        // no initial value: the init flag is false and no data is passed.
        std::vector<std::string> vars;
        for (int i = 0; i < nd; i++)
            vars.push_back(cell_var(f, l, i, t.dset[i].type, (t.dset[i].clum + 1) * 2L, NULL,
                                    false));
        fprintf(f, "    Ktdset  %s[%d][%d] =\n    {\n      {\n", ds.c_str(), drows, ccnt);
        for (int i = 0; i < nd; i++) {
            Ktdset &d = t.dset[i];
            fprintf(f, "        { %s,%d,%s,%s,%s,%s,%d,%s }",
                    name(d.mode, tb_table_dset_def).c_str(), d.clum,
                    name(d.font, tb_font_def).c_str(), colour(d.col).c_str(),
                    name(d.posi, tb_table_posi_def).c_str(), name(d.type, tb_table_dat_def).c_str(),
                    d.prec, vars[i].c_str());
            // After the last column the row is closed and the next one opened, otherwise a comma
            // follows. Either way another entry must come, which is the ending one written after
            // the loop.
            fputs((i + 1) % ccnt == 0 ? "\n      },\n      {\n" : ",\n", f);
        }
        fputs("        { -1,0,0,NULL,0,0,0,NULL }\n      }\n    };\n", f);
    }
    fprintf(f, "    Kttable %s =\n", l);
    fprintf(f, "    {   {KOTABLE,0,1}, %d,%d,%d,%d,%d,%d,%d,%d,\n", t.x, t.y, t.mw, t.mh, t.vw, t.vh,
            t.ctc, t.ltc);
    fprintf(f, "        %s,%s,%s,%s,%s,\n", colour(t.pc).c_str(), colour(t.tc).c_str(),
            colour(t.bc).c_str(), colour(t.vc).c_str(), colour(t.hc).c_str());
    fprintf(f, "        %d,%d, %s, %s,\n", t.vp, t.hp, nc ? cs.c_str() : "NULL",
            nl ? ls.c_str() : "NULL");
    // The cell array has two dimensions while the member takes a plain pointer to Ktdset, hence
    // the cast.
    fprintf(f, "        (Ktdset *)%s,\n", nd ? ds.c_str() : "NULL");
    fprintf(f, "        %s, %s, NULL\n    };\n", b.c_str(), e.c_str());
}

/* A row of sizes, ten to a line, ended by -1. */
void sizes(FILE *f, const char *l, const char *suffix, const int *v)
{
    // A missing list still gives an array, with the ending -1 alone. c_table2 relies on this,
    // since its record names both arrays without a condition.
    fprintf(f, "    int %s%s[] =\n    {   ", l, suffix);
    for (int i = 0; v && v[i] != -1; i++) {
        fprintf(f, "%d,", v[i]);
        if ((i + 1) % 10 == 0)
            fputs("\n        ", f);
    }
    fputs("-1\n    };\n", f);
}

void c_table2(const char *l)
{
    Kttable2 &t = w.table2;
    int cols = w.ct_table2_clum, lines = w.ct_table2_line, n = 0;
    while (t.dtset && t.dtset[n].dmode >= 0)
        n++;
    // As in c_table, cells without a column count are refused before anything is written, because
    // the count is used as a divisor for the rows.
    if (n > 0 && cols <= 0) {
        df_source_refuse(l, l, "(a table with cells) has no column count");
        return;
    }
    int rows = lines + 1 > n / (cols > 0 ? cols : 1) + 1 ? lines + 1 : n / cols + 1;
    std::string cell = std::string(l) + "_cell";
    if (n)
        fprintf(fp_hed_file, "    extern  Ktdtset  %s[%d][%d];\n", cell.c_str(), rows, cols);
    fprintf(fp_hed_file, "    extern  Kttable2 %s;\n", l);
    FILE *f = fp_tmp_file;
    // Each named column or line becomes an int variable with its index as value. An empty name is
    // skipped but keeps its number, so the list "", "B" gives B = 1. Columns and lines both count
    // from 0.
    for (char **sym : {w.clum_symbol, w.line_symbol})
        for (int i = 0; sym && sym[i]; i++)
            if (*sym[i] && c_name(sym[i], "symbol")) {
                fprintf(fp_hed_file, "    extern  int     %s;\n", sym[i]);
                fprintf(f, "    int     %s = %d;\n", sym[i], i);
            }
    std::string s = callback(text_of(t.subs)), b = callback(text_of(t.subb)),
                e = callback(text_of(t.sube));
    // Filled cell by cell before the array is opened, since the check texts and the variables are
    // definitions of their own. Each cell adds one entry to both, so index i fits all three lists.
    std::vector<std::string> vars, chks;
    for (int i = 0; i < n; i++) {
        Ktdtset &d = t.dtset[i];
        chks.push_back("NULL");
        if (d.chk && *d.chk) {
            chks.back() = std::string(l) + "_chk_" + std::to_string(i);
            fprintf(f, "    static  char    %s[] = {%s};\n", chks.back().c_str(),
                    cstr(d.chk).c_str());
        }
        // Unlike the cells of c_table, these carry their stored data, so init is true. The size
        // allows for several lines: 10 columns by 2 lines give 42 bytes.
        vars.push_back(cell_var(f, l, i, d.type, ((long)d.clum * d.line + 1) * 2, d.data, true));
    }
    if (n) {
        fprintf(f, "    Ktdtset %s[%d][%d] =\n    {\n      {\n", cell.c_str(), rows, cols);
        for (int i = 0; i < n; i++) {
            Ktdtset &d = t.dtset[i];
            // A position packs two values: the low 16 bits are a signed code written by name, the
            // high 16 bits are extra data written as a hex number. 0x00050001 comes out as
            // 0x50000+ and the name of 1. The cast to int16_t brings back the sign of the low
            // half, and the unsigned copies keep the shifts free of it.
            unsigned p1 = (unsigned)d.posi, p2 = (unsigned)d.posi2;
            fprintf(f, "        { %s,%d,%d,%s,%s,%s,0x%X0000+%s,0x%X0000+%s,%s,%d,\n",
                    name(d.dmode, tb_table_dset_def).c_str(), d.clum, d.line,
                    name(d.font, tb_font_def).c_str(), colour(d.col).c_str(),
                    colour(d.bcol).c_str(), (p1 >> 24 & 0xff) * 256 + (p1 >> 16 & 0xff),
                    name((int16_t)(p1 & 0xffff), tb_table_posi_def).c_str(),
                    (p2 >> 24 & 0xff) * 256 + (p2 >> 16 & 0xff),
                    name((int16_t)(p2 & 0xffff), tb_data3_posi2_def).c_str(),
                    name(d.type, tb_table_dat_def).c_str(), d.prec);
            // Tested inside the loop, so each cell is checked; both values are printed by the %.9f
            // just below.
            finite_number(d.max, "upper limit");
            finite_number(d.min, "lower limit");
            fprintf(f, "          %s,%.9f,%.9f,%d,%s,%d,%s,%s,%d,%d,%s,NULL,\n",
                    name(d.limit, tb_data3_limit_def).c_str(), d.max, d.min, d.idec,
                    name(d.hmd, tb_data3_hmd_def).c_str(), d.sp, colour(d.hmdc).c_str(),
                    name(d.imod, tb_key_mode_def).c_str(), d.cx, d.cy, chks[i].c_str());
            fprintf(f, "          %s,%d,%d,%d,%d,%s,%s,%d,%d,%s,%s,\n",
                    name(d.next, tb_table2_next_def).c_str(), d.ncell, d.ncelc, d.bcell, d.bcelc,
                    onoff(d.rjoin).c_str(), onoff(d.djoin).c_str(), d.vp, d.hp,
                    colour(d.vc).c_str(), colour(d.hc).c_str());
            fprintf(f, "          %s,0\n        }", vars[i].c_str());
            // Closes a row after cols cells and opens the next, exactly as in c_table; the ending
            // entry after the loop completes the row left open.
            fputs((i + 1) % cols == 0 ? "\n      },\n      {\n" : ",\n", f);
        }
        fputs("        { -1,0,0,0,0,0,0,0,0,0,\n          0,0,0,0,0,0,0,0,0,0,0,0,\n"
              "          0,0,0,0,0,0,0,0,0,0,0,\n          (int *)0,0\n        }\n      }\n"
              "    };\n",
              f);
    }
    sizes(f, l, "_cdat", t.cwd);
    sizes(f, l, "_ldat", t.lhd);
    fprintf(f, "    Kttable2 %s =\n", l);
    fprintf(f, "    {   {KOTABLE2,0,1}, %d,%d,%d,%d,%d,%d,%d,%s_cdat,\n", t.x, t.y, t.wh, t.mw, t.mh,
            t.vw, t.vh, l);
    fprintf(f, "        %s_ldat,%d,%d,%d,%d,%d,%d,%s,%s,%s,\n", l, t.ctl, t.ltc, t.mctl, t.mltc,
            t.stal, t.stac, colour(t.tc).c_str(), colour(t.bc).c_str(), colour(t.sc).c_str());
    fprintf(f, "        (Ktdtset *)%s,NULL,%s,%s,%s,NULL\n    };\n", n ? cell.c_str() : "NULL",
            s.c_str(), b.c_str(), e.c_str());
}

// One line of the dispatch table that df_csource searches: the kind's code and the generator that
// writes its pieces from the work area.
struct Gen {
    int code;
    void (*gen)(const char *label);
    // False for the window, groups and panes. The window opens the two lists itself, and the
    // entries are addresses of hed, which neither a group array nor a pane has.
    bool tree;                  /* entered in the tree and label list */
};

// Searched from the top for the first equal code, so the order is free as long as a code stands
// once. A new kind needs an entry here, or df_csource passes over it without a word.
const Gen gens[] = {
    {0, c_window, false},        {KOTEXT, c_text, true},     {KOLINE, c_line, true},
    {KOKEI, c_kei, true},        {KORECT, c_rect, true},     {KOARC, c_arc, true},
    {KOPOLY, c_poly, true},      {KOIMAG, c_imag, true},     {KOBOXC, c_boxc, true},
    {KOBUTN, c_button, true},    {KOINPUT, c_input, true},   {KOSBAR, c_sbar, true},
    {KOPOIT, c_poit, true},      {KOMOVE, c_move, true},     {KOITEXT, c_itext, true},
    {KORAST, c_rast, true},      {KOCANV, c_canv, true},     {KONRECT, c_nrect, true},
    {KONARC, c_narc, true},      {KONPOLY, c_npoly, true},   {BRVX_GROUP, c_group, false},
    {KOMENU, c_menu, true},      {KONMENU, c_nmenu, true},   {KOMPANE, c_mpane, false},
    {KOIDATA, c_idata, true},    {KODATA2, c_data2, true},   {KODATA3, c_data3, true},
    {KONTEXT, c_ntext, true},    {KOLIST, c_list, true},     {KOTABLE, c_table, true},
    {KOTABLE2, c_table2, true},
};

}  // namespace

// Must run before the first object of a save. Names left over from an earlier one would suppress
// callback declarations and include lines, and old start positions would break the order owner_at
// needs.
void df_csource_begin(void)
{
    callbacks.clear();
    includes.clear();
    groups.clear();
    group_starts.clear();
    objects.clear();
    members.clear();
    window.clear();
    guard.clear();
    starts.clear();
}

namespace {

/* What a piece holds so far, its position left as it is. */
std::string piece_text(FILE *fp)
{
    std::string s;
    // The text is read through the descriptor, which does not see what is still in the stdio
    // buffer, so that is flushed first. A piece that is not open, or that cannot be flushed,
    // counts as empty.
    if (!fp || fflush(fp) != 0)
        return s;
    char buf[8192];
    off_t at = 0;
    ssize_t n;
    // pread takes its own offset and leaves the file position alone, so later output goes on where
    // it was. The loop ends at the end of the file and also on a read error, with what was read so
    // far.
    while ((n = pread(fileno(fp), buf, sizeof buf, at)) > 0) {
        s.append(buf, (size_t)n);
        at += n;
    }
    return s;
}

/* A line of a piece that names something at file scope: every such line
   is four blanks and the declaration ("    static  char    b1_sym[] =",
   "    Ktobj   *w_tree[] =", "    extern  Ktmpane p1;"); the lines
   inside a definition start with more blanks or a brace.  The name is
   the last word before "[", "=", ";" or "(", the type the first word
   after extern or static. */
struct Decl {
    std::string name, type;
    bool external;
};

// Depends on the layout the generators print: a declaration starts in the fifth column, while
// inner lines have a blank or a brace there. A generator that indents a definition differently
// would hide its name from check_names.
bool file_scope(const std::string &line, Decl *d)
{
    if (line.size() < 5 || line.compare(0, 4, "    ") != 0 ||
        !(isalpha((unsigned char)line[4]) || line[4] == '_'))
        return false;
    std::vector<std::string> words;
    // Collects the words up to the first of the four stop characters and skips blanks and stars. "
    // static  char    b1_sym[] =" gives static, char, b1_sym; "    Ktobj   *w_tree[] =" gives
    // Ktobj, w_tree.
    for (size_t i = 4; i < line.size() && !strchr("[=;(", line[i]);) {
        if (isalnum((unsigned char)line[i]) || line[i] == '_') {
            size_t j = i;
            while (j < line.size() && (isalnum((unsigned char)line[j]) || line[j] == '_'))
                j++;
            words.push_back(line.substr(i, j - i));
            i = j;
        } else {
            i++;
        }
    }
    if (words.size() < 2)
        return false;
    d->external = words[0] == "extern";
    d->name = words.back();
    // The word after extern or static, else the first one. For "unsigned int" this is just
    // unsigned, which is enough to tell the record types apart.
    d->type = words[d->external || words[0] == "static" ? 1 : 0];
    return true;
}

/* The object whose pieces hold position at of .tmp (starts are in the
   order of the file). */
std::string owner_at(long at)
{
    // Finds the first start beyond the position and steps back by one. With starts 0 and 500,
    // position 600 belongs to the second object and 499 to the first. A position before the first
    // start has no owner and gives an empty name.
    auto it = std::upper_bound(starts.begin(), starts.end(), at,
                               [](long a, const std::pair<long, std::string> &s) { return a < s.first; });
    return it == starts.begin() ? std::string() : std::prev(it)->second;
}

/*
 * check_names --
 *      Refuse the source when a group names no object it can hold, or
 *      when it would give one C name twice: two definitions of it, a
 *      callback or a menu pane declared under the name of an object of
 *      another type, or a macro of the source (the header's guard, a
 *      bitmap file's size) under the name of one.  Bitmap files with one
 *      stem in two directories both define its bits.
 */
void check_names()
{
    // Type and owner of each name defined. The first definition stays, so later ones are reported
    // as clashing with it.
    std::unordered_map<std::string, std::pair<std::string, std::string>> defs; /* type, owner */
    std::unordered_map<std::string, std::string> macros, externs;  /* name: owner, type */
    if (!guard.empty())
        macros[guard] = window;
    auto twice = [](const std::string &owner, const std::string &name, const char *why) {
        df_source_refuse(owner.c_str(), name.c_str(), why);
    };
    for (const std::string &f : includes) {
        std::string stem = f.substr(f.rfind('/') == std::string::npos ? 0 : f.rfind('/') + 1);
        stem = stem.substr(0, stem.find('.'));
        // The macros an X bitmap file may define: its size and, if it has one, its hot spot. All
        // four are reserved for the stem without opening the file.
        for (const char *m : {"_width", "_height", "_x_hot", "_y_hot"})
            macros[stem + m] = stem;
        // emplace fails when the name is there already, which at this point means two different
        // paths with one stem.
        if (!defs.emplace(stem + "_bits", std::make_pair("char", stem)).second)
            twice(stem, stem + "_bits", "(bitmap file stem) names two bitmap files of the source");
    }
    // The label and tree pieces are scanned too, because their arrays are definitions of the same
    // source. They have no start positions, so what they define is put down to the window.
    for (FILE *fp : {fp_tmp_file, fp_label_file, fp_tree_file}) {
        std::string text = piece_text(fp);
        bool tmp = fp == fp_tmp_file;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            // A last line without a newline reaches to the end of the text; the loop then ends, as
            // at moves past the size.
            end = end == std::string::npos ? text.size() : end;
            Decl d;
            if (file_scope(text.substr(at, end - at), &d)) {
                std::string owner = tmp ? owner_at((long)at) : window;
                auto had = defs.find(d.name);
                // An extern line is a reference, not a definition, so it may be repeated. The type
                // of the first one is kept and compared once all definitions are known.
                if (d.external)
                    externs.emplace(d.name, d.type);
                else if (had == defs.end())
                    defs.emplace(d.name, std::make_pair(d.type, owner));
                else if (had->second.second == owner)
                    twice(owner, d.name, "(C name) is given twice by its object");
                else
                    twice(owner, d.name,
                          ("(C name) is given by \"" + had->second.second + "\" too").c_str());
            }
            at = end + 1;
        }
    }
    // Done after the scan because an extern line can stand before or after the definition it
    // belongs to. A pane declared as Ktmpane p1 is refused when p1 turns out to be a Ktpoly, for
    // instance.
    for (const auto &d : defs) {
        if (macros.count(d.first))
            twice(d.second.second, d.first, "(C name) is also a macro of the source");
        if (callbacks.count(d.first))
            twice(d.second.second, d.first, "(C name) is also a callback of the source");
        auto e = externs.find(d.first);
        if (e != externs.end() && e->second != d.second.first)
            twice(d.second.second, d.first,
                  ("(C name) is declared as a " + e->second + " and defined as a " +
                   d.second.first)
                      .c_str());
    }
    // The loop over the definitions misses a callback that shares its name with a macro or with
    // something merely declared, so the callbacks are gone through once more.
    for (const std::string &c : callbacks)
        if (macros.count(c) || externs.count(c))
            twice(c, c, "(callback) is also a name of the source");
    // By now every object has been entered, so the order in which groups and members were saved
    // does not matter. Windows, panes and other groups are not in the set and are refused as
    // members.
    for (const auto &m : members)
        if (!objects.count(m.second))
            df_source_refuse(m.first.c_str(), m.second.c_str(),
                             "(group member) names no object a group can hold");
}

}  // namespace

/* df_csource_flush -- the group arrays, after every object of .tmp; then
   the names the source gives, each of which must be given once. */
void df_csource_flush(void)
{
    if (fp_tmp_file) {
        // Taken before the text is written, to turn the offsets into file positions: a group at
        // offset 40 with .tmp at 1000 starts at 1040. They come after all earlier starts, which
        // keeps the list sorted for owner_at.
        long at = ftell(fp_tmp_file);
        for (const auto &g : group_starts)
            starts.emplace_back(at + g.first, g.second);
        fputs(groups.c_str(), fp_tmp_file);
    }
    groups.clear();
    group_starts.clear();
    // Comes after the group arrays are written, so that their names are checked like the others.
    // It needs callbacks, includes and starts, which are therefore not cleared before
    // df_csource_end.
    if (fp_tmp_file)
        check_names();
}

// Clears the same state as the start of a save, so that no names stay behind after it.
void df_csource_end(void) { df_csource_begin(); }

/*
 * df_csource --
 *      The C pieces of the object of kind code that the work area holds.
 *      A kind without generator writes no C; CONFIG never does.
 */
void df_csource(int code, const char *label)
{
    // Many generators write to these two pieces without testing them, so both have to be open. The
    // other pieces are tested where they are written.
    if (!fp_tmp_file || !fp_hed_file)
        return;
    for (const Gen &g : gens) {
        if (g.code != code)
            continue;
        // Set before the label is checked, because a refusal in c_name reports the object from
        // here.
        obj = label ? label : "";
        // An unusable label stops the object before any of its text is written, since nearly every
        // line of it would contain the name. A NULL label has become empty and is refused in the
        // same way.
        if (!c_name(obj.c_str(), code == BRVX_GROUP ? "group name" : "label", Use::kDefines))
            return;
        // Taken before the generator runs, so that everything it writes to .tmp belongs to this
        // label. A group writes nothing there yet; its start equals that of the next object, and
        // owner_at takes the later of two equal entries.
        starts.emplace_back(ftell(fp_tmp_file), obj);
        /* the kinds with a record head a group can point at */
        if (code != 0 && code != KOMPANE && code != BRVX_GROUP)
            objects.insert(obj);
        // A KONMENU object in mode 2 is left out of the tree and the label list, but it still gets
        // its record and may be a group member.
        if (g.tree && !(code == KONMENU && w.nmenu.mode == 2))
            tree_label_set(label);
        g.gen(label);
        return;
    }
}
