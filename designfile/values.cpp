/*
 * values.cpp - the value forms of design text files, as every block
 * writer forms them: strings, names, colours, the two flag sets, data
 * values and the template line.
 */
#include "designfile.h"

#include <cstdint>
#include <cstring>

/*
 * pr_srcstr_set --
 *      The string form: "NULL" for a null or empty string, else the
 *      string between double quotes.  A null buff does nothing.
 */
void pr_srcstr_set(char *string, char *buff)
{
    if (!buff)
        return;
    if (!string || !*string) {
        strcpy(buff, tb_null_def[0].str);
        return;
    }
    size_t n = strlen(string);
    buff[0] = '"';
    memcpy(buff + 1, string, n);
    buff[n + 1] = '"';
    buff[n + 2] = '\0';
}

/*
 * pr_define_get --
 *      The name form: the name of the first row of tb_def holding def,
 *      else def in decimal.
 */
void pr_define_get(int def, ST_DEFINE *tb_def, char *str)
{
    if (!str)
        return;
    for (ST_DEFINE *d = tb_def; d && d->str; d++)
        if (d->def == def) {
            strcpy(str, d->str);
            return;
        }
    sprintf(str, "%d", def);
}

/*
 * pr_src_color_set --
 *      The colour form of src into dis: the first colour name whose
 *      colour equals src, else src between double quotes.  A null or
 *      empty colour prints the abnormal-colour message and becomes
 *      "BLACK".
 */
void pr_src_color_set(char *src, char *dis)
{
    if (!dis)
        return;
    pr_srcstr_set(src, dis);
    if (src)
        for (ST_DEFINE2 *c = tb_color_def; c->str; c++)
            if (strcmp(c->def, src) == 0) {
                strcpy(dis, c->str);
                break;
            }
    if (strcmp(dis, tb_null_def[0].str) == 0) {
        printf("** Abnormal COLOR code exist. This code had been changed BLACK !!\n");
        strcpy(dis, tb_color_def[0].str);
    }
}

/*
 * pr_tenp_name_write --
 *      The ":Template" line, when a template name is current.
 */
void pr_tenp_name_write(FILE *fp, int mode)
{
    (void)mode;
    if (fp && bf_tenp_name[0])
        fprintf(fp, tb_gui_form_s, tb_tenp, bf_tenp_name);
}

/* pr_list_mode_get -- the names of the set bits, joined by "|"; "0" for none. */
void pr_list_mode_get(int mode, char *str)
{
    if (!str)
        return;
    str[0] = '\0';
    for (ST_DEFINE *d = tb_list_mode_def; d->str; d++)
        if (mode & d->def) {
            if (str[0])
                strcat(str, "|");
            strcat(str, d->str);
        }
    if (!str[0])
        strcpy(str, "0");
}

/*
 * pr_data2_type_get --
 *      A text mode (any of the top four bits): the mode's name and "|"
 *      and the name of every character-class flag set; the numeric mode:
 *      "KDTS|" and the name of the low four bits.
 */
void pr_data2_type_get(int type, char *str)
{
    if (!str)
        return;
    unsigned int top = (unsigned int)type & 0xF0000000u;
    if (top) {
        pr_define_get((int)top, tb_data2_mode_def, str);
        for (ST_DEFINE *d = tb_data2_type_def; d->str; d++)
            if (type & d->def) {
                strcat(str, "|");
                strcat(str, d->str);
            }
        return;
    }
    char low[32];
    pr_define_get(type & 0xF, tb_table_dat_def, low);
    sprintf(str, "%s|%s", tb_data2_mode_def[0].str, low);
}

namespace {

/* The text form into str (len bytes): the text between double quotes
   with the escapes of pr_text_str_write, cut before a piece that would
   not fit. */
void text_form(const char *t, char *str, size_t len)
{
    size_t n = 0;
    str[n++] = '"';
    for (const unsigned char *p = (const unsigned char *)t; *p; p++) {
        char piece[3] = {(char)*p, 0, 0};
        const char *e = NULL;
        switch (*p) {
        case 8: e = "\\b"; break;
        case 9: e = "\\t"; break;
        case 10: e = "\\n"; break;
        case 11: e = "\\v"; break;
        case 12: e = "\\f"; break;
        case 13: e = "\\r"; break;
        case '"': e = "\\\""; break;
        case '\\': e = "\\\\"; break;
        default:
            if (ismoji(*p) && p[1])
                piece[1] = (char)*++p;
            e = piece;
        }
        size_t k = strlen(e);
        if (n + k + 2 > len)
            break;
        memcpy(str + n, e, k);
        n += k;
    }
    str[n++] = '"';
    str[n] = '\0';
}

}  // namespace

/*
 * pr_data_value_get --
 *      The data form of the value of type in data, between double quotes,
 *      into str (len bytes; a longer text is cut); a text (types 6 to 8)
 *      is written in the text form, so that the load's undoing of the
 *      escapes gives it back unchanged.  -1 for a type without
 *      a value form (str empty).
 */
int pr_data_value_get(int type, int *data, char *str, size_t len)
{
    if (!str || len < 3)
        return -1;
    str[0] = '\0';
    if (type < 0 || type > 20)
        return -1;
    int32_t i = 0;
    int16_t h = 0;
    float f = 0;
    double d = 0;
    /* read only the bytes a value of the type has: a 16-bit value's
       area holds two */
    bool half = (type >= 9 && type <= 11) || type >= 18;
    if (data && type < 6) {
        memcpy(&i, data, sizeof i);
        memcpy(&f, data, sizeof f);
    } else if (data && half) {
        memcpy(&h, data, sizeof h);
    } else if (data && type >= 15) {
        memcpy(&i, data, sizeof i);
    }
    switch (type) {
    case 0: case 15: snprintf(str, len, "\"%d\"", i); break;
    case 1: case 16: snprintf(str, len, "\"0x%X\"", (unsigned)i); break;
    case 2: case 17: snprintf(str, len, "\"0%o\"", (unsigned)i); break;
    case 3: case 4: case 5: snprintf(str, len, "\"%.9f\"", f); break;
    case 6: case 7: case 8:
        text_form(data ? (const char *)data : "", str, len);
        break;
    case 9: case 18: snprintf(str, len, "\"%d\"", (int)h); break;
    case 10: case 19: snprintf(str, len, "\"0x%X\"", (unsigned)(int)h); break;
    case 11: case 20: snprintf(str, len, "\"0%o\"", (unsigned)(int)h); break;
    default:
        if (data)
            memcpy(&d, data, sizeof d);
        snprintf(str, len, "\"%.9f\"", d);
        break;
    }
    return 0;
}
