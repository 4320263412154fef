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
 * design file.
 */
#include "designfile.h"
#include "dfsave.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {

DF_WORK &w = df_work;

const char *const kPublicNames[] = {
#include "pubnames.inc"
    NULL,
};

const char *const kKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
    "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
    "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch",
    "typedef", "union", "unsigned", "void", "volatile", "while", "_Bool", "_Complex",
    "_Imaginary", "asm", "typeof", "main", NULL,
};

std::unordered_set<std::string> callbacks, includes;
std::string obj;                /* the label of the object being written */

bool reserved(const std::string &s)
{
    static std::unordered_set<std::string> names;
    if (names.empty()) {
        for (const char *const *p = kPublicNames; *p; p++)
            names.insert(*p);
        for (const char *const *p = kKeywords; *p; p++)
            names.insert(*p);
    }
    if (names.count(s))
        return true;
    /* the toolkit's own name spaces */
    for (const char *pre : {"TK", "CQ", "CW", "KT", "Kt", "pr_", "tb_", "__"})
        if (s.compare(0, strlen(pre), pre) == 0)
            return true;
    return false;
}

bool is_ident(const std::string &s)
{
    if (s.empty() || !(isalpha((unsigned char)s[0]) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

/* A name that becomes a C name of the source: true when usable, else the
   source is refused. */
bool c_name(const char *name, const char *what)
{
    std::string s = name ? name : "";
    if (!is_ident(s)) {
        df_source_refuse(obj.c_str(), s.c_str(), (std::string("(") + what +
                         ") is not a C identifier").c_str());
        return false;
    }
    if (reserved(s)) {
        df_source_refuse(obj.c_str(), s.c_str(), (std::string("(") + what +
                         ") is a C keyword or a name of the public headers").c_str());
        return false;
    }
    return true;
}

/* An identifier value: "0" when empty, else a C identifier or an
   integer constant. */
std::string ident(const char *id)
{
    std::string s = id ? id : "";
    if (s.empty())
        return "0";
    size_t i = s[0] == '-' ? 1 : 0;
    bool number = i < s.size() && isdigit((unsigned char)s[i]);
    if (number) {
        bool hex = s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0;
        size_t j = hex ? i + 2 : i;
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
        case '?': r += "\\?"; break;
        default:
            if (*p < 0x20 || *p == 0x7f) {
                char o[8];
                snprintf(o, sizeof o, "\\%03o", *p);
                r += o;
            } else if (ismoji(*p) && p[1]) {
                r += (char)*p;
                r += (char)*++p;
            } else {
                r += (char)*p;
            }
        }
    }
    return r + "\"";
}

std::string name(int v, ST_DEFINE *t)
{
    char buf[64];
    pr_define_get(v, t, buf);
    return buf;
}

std::string colour(const char *c)
{
    char buf[1100];
    pr_src_color_set((char *)c, buf);
    /* a colour string is a text of the source too */
    if (buf[0] == '"')
        return cstr(std::string(buf + 1, strlen(buf) - 2).c_str());
    return buf;
}

std::string onoff(int v) { return v ? "ON" : "OFF"; }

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
    std::string s = cb ? cb : "";
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    if (s.empty() || s == "NULL")
        return "NULL";
    if (!c_name(s.c_str(), "callback"))
        return "NULL";
    if (fp_top_file && callbacks.insert(s).second)
        fprintf(fp_top_file, "    extern  int %s();\n", s.c_str());
    return s;
}

/* The stem of a bitmap file, the file included once. */
std::string bitmap(const char *file)
{
    std::string f = file ? file : "";
    f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
    std::string stem = f.substr(f.rfind('/') == std::string::npos ? 0 : f.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    if (!c_name(stem.c_str(), "bitmap file stem"))
        stem = "NULL";
    if (fp_inc_file && !f.empty() && includes.insert(f).second)
        fprintf(fp_inc_file, "#include    \"%s\"\n", f.c_str());
    return stem;
}

void tree_label_set(const char *label)
{
    if (!label)
        return;
    if (fp_tree_file)
        fprintf(fp_tree_file, "        &%s.hed,\n", label);
    if (fp_label_file)
        fprintf(fp_label_file, "        { \"%s\",\t&%s.hed },\n", label, label);
}

void extern_label_set(const char *type, const std::string &name)
{
    if (fp_hed_file)
        fprintf(fp_hed_file, "    extern  %-8s%s;\n", type, name.c_str());
}

/* A point array "%s_dat" of n points (3 numbers each for a graph). */
void point_array(FILE *fp, const char *l, const short *pt, int n, bool graph)
{
    fprintf(fp, graph ? "    Ktptgr  %s_dat[] =\n    {   " : "    Ktptdt  %s_dat[] =\n    {   ", l);
    for (int i = 0; i < n; i++) {
        if (i > 0)
            fputs(i % 5 == 0 ? ",\n        " : ", ", fp);
        if (graph)
            fprintf(fp, "{%d,%d,%d}", pt[3 * i], pt[3 * i + 1], pt[3 * i + 2]);
        else
            fprintf(fp, "{%d,%d}", pt[2 * i], pt[2 * i + 1]);
    }
    fputs("\n    };\n", fp);
}

/* The type name of a record by type code, for the group arrays. */
const char *struct_name(int code)
{
    switch (code) {
    case 0: return "Ktobj";
    case KOTEXT: return "Kttext";
    case KOLINE: return "Ktline";
    case KOKEI: return "Ktkei";
    case KORECT: return "Ktrect";
    case KOARC: return "Ktarc";
    case KOPOLY: return "Ktpoly";
    case KOIMAG: return "Ktimag";
    case KOBOXC: return "Ktboxc";
    case KOBUTN: return "Ktbutn";
    case KOINPUT: return "Ktinput";
    case KOSBAR: return "Ktsbar";
    case KOPOIT: return "Ktpoit";
    case KOMOVE: return "Ktmove";
    case KOMENU: return "Ktmenu";
    case KOITEXT: return "Ktitext";
    case KORAST: return "Ktrast";
    case KOTABLE: return "Kttable";
    case KOIDATA: return "Ktidata";
    case KONTEXT: return "Ktntext";
    case KONMENU: return "Ktnmenu";
    case KOCANV: return "Ktcanv";
    case KODATA2: return "Ktdata2";
    case KOLIST: return "Ktlist";
    case KOTABLE2: return "Kttable2";
    case KODATA3: return "Ktdata3";
    case KONRECT: return "Ktnrect";
    case KONARC: return "Ktnarc";
    case KONPOLY: return "Ktnpoly";
    }
    return NULL;
}

/* The tile of the new drawing objects: bitmap data, width, height. */
void tile(int kind, const char *bit, std::string *data, std::string *wd, std::string *ht)
{
    *data = "NULL";
    *wd = *ht = "0";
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
    Ktpanel &p = w.window;
    /* the tree, the label list and the header start with the window */
    if (fp_hed_file) {
        fprintf(fp_hed_file, "#ifndef _%s_h\n#define _%s_h\n", l, l);
        fputs("#include    <KITWIN/TK.h>\n#include    <KITWIN/TKusr.h>\n", fp_hed_file);
    }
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

void c_text(const char *l)
{
    Kttext &t = w.text;
    fprintf(fp_hed_file, "    extern  char    %s_dat[];\n", l);
    extern_label_set("Kttext", l);
    const char *s = t.text ? t.text : "";
    long size = ((long)t.c * t.l + 1) * 2;
    if ((long)strlen(s) >= size - 1)
        size = (long)strlen(s) + 1;
    FILE *f = fp_tmp_file;
    fprintf(f, "    char    %s_dat[%ld] = { \"", l, size);
    pr_text_str_write(f, (char *)s);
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
    int mode = g.mode & 0xffff;
    bool graph = mode == 2;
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
    std::string s = sn ? sn : std::to_string(g.struc);
    if (!sn)
        df_source_refuse(l, s.c_str(), "(group member type) names no record type");
    if (fp_hed_file)
        fprintf(fp_hed_file, "    extern  %s *%s[];\n", s.c_str(), l);
    FILE *f = fp_tmp_file;
    fprintf(f, "    %s *%s[] =\n    {\n", s.c_str(), l);
    for (int i = 0; i < g.cnt && g.label; i++) {
        c_name(g.label[i], "group member");
        if (g.struc != 0)
            fprintf(f, "        (%s *)&%s.hed,\n", s.c_str(), g.label[i]);
        else
            fprintf(f, "        &%s.hed,\n", g.label[i]);
    }
    fputs("        NULL\n    };\n", f);
}

struct Gen {
    int code;
    void (*gen)(const char *label);
    bool tree;                  /* entered in the tree and label list */
};

const Gen gens[] = {
    {0, c_window, false},        {KOTEXT, c_text, true},     {KOLINE, c_line, true},
    {KOKEI, c_kei, true},        {KORECT, c_rect, true},     {KOARC, c_arc, true},
    {KOPOLY, c_poly, true},      {KOIMAG, c_imag, true},     {KOBOXC, c_boxc, true},
    {KOBUTN, c_button, true},    {KOINPUT, c_input, true},   {KOSBAR, c_sbar, true},
    {KOPOIT, c_poit, true},      {KOMOVE, c_move, true},     {KOITEXT, c_itext, true},
    {KORAST, c_rast, true},      {KOCANV, c_canv, true},     {KONRECT, c_nrect, true},
    {KONARC, c_narc, true},      {KONPOLY, c_npoly, true},   {BRVX_GROUP, c_group, false},
};

}  // namespace

void df_csource_begin(void)
{
    callbacks.clear();
    includes.clear();
}

void df_csource_end(void) { df_csource_begin(); }

/*
 * df_csource --
 *      The C pieces of the object of kind code that the work area holds.
 *      A kind without generator writes no C; CONFIG never does.
 */
void df_csource(int code, const char *label)
{
    if (!fp_tmp_file || !fp_hed_file)
        return;
    for (const Gen &g : gens) {
        if (g.code != code)
            continue;
        obj = label ? label : "";
        if (!c_name(obj.c_str(), code == BRVX_GROUP ? "group name" : "label"))
            return;
        if (g.tree && !(code == KONMENU && w.nmenu.mode == 2))
            tree_label_set(label);
        g.gen(label);
        return;
    }
}
