/*
 * first.c - a first kitwin program: a panel with a button, a number field
 * and a text field that takes Japanese input, and a message line on which
 * each of them reports.
 *
 * Build it against an installed kit with either of
 *
 *     cc first.c -o first $(pkg-config --cflags --libs kitwin)
 *
 *     find_package(kitwin REQUIRED)
 *     add_executable(first first.c)
 *     target_link_libraries(first kitwin::kitwin)
 *
 * and run it on an X display.  Everything the panel reports is also
 * printed on standard output, one line each.  Shift+space in the text
 * field turns Japanese input on (a Wnn conversion server must be
 * reachable, see kitwin(3)): type romaji, space converts, Return commits,
 * Return again ends the input.
 */
#include <stdio.h>
#include <string.h>

#include <KITWIN/TK.h>

/*
 * The panel.  A Ktpanel describes a top-level window; TKopen reads it and
 * returns the open panel (a Ktcore).  Colours are strings "#RRRGGGBBB" in
 * decimal, 0 to 255 each.
 */
static Ktpanel first_panel = {
    KPROC,                  /* type: an application's main panel */
    100, 100, 420, 220,     /* wx, wy, ww, wh: position and size */
    1,                      /* bw: border width */
    1,                      /* fle: a close button in the title bar */
    1,                      /* flt: the kit's own title bar */
    1,                      /* fli: an iconify button */
    "first",                /* apl: window and icon name */
    "My first kitwin panel",/* title: text of the title bar */
    NULL,                   /* isym: the kit's default icon */
    "#216216216",           /* bg: background */
    "#000000000",           /* bd: border */
    "#160160160",           /* tl: title-bar buttons */
    68                      /* cid: cursor glyph (68 is left_ptr) */
};

/* The variables the fields show and edit.  A number field (type 0) holds
   an int; a Japanese text field (type 8) a buffer of c + 1 bytes at least,
   here with room for 30 columns of EUC-JP text. */
static int number = 7;
static char text[64] = "";

/* The message line: a text object whose string is rewritten and redrawn. */
static char said[48] = "Ready.";
static Kttext message = {
    {KOTEXT, NULL, 1},      /* header: type, entry (set by TKentry), flags */
    0,                      /* mode 0: text on a filled background */
    20, 180,                /* x, y */
    46, 1,                  /* c, l: columns and lines of the background */
    "#000000000",           /* fc: text colour */
    "#255255224",           /* bc: background colour */
    0,                      /* font slot 0 */
    said
};

static Ktcore *panel;       /* the open panel, for the callbacks */

/* Rewrites the message line, redraws it and prints the same text. */
static void say(const char *what, const char *value)
{
    char line[sizeof said];
    snprintf(line, sizeof line, "%s%s", what, value);
    /* padded to the line's width, so that a shorter text covers a longer
       one */
    snprintf(said, sizeof said, "%-46s", line);
    TKdisplay(panel, 0, &message);
    printf("%s\n", line);
    fflush(stdout);
}

/*
 * A field's end callback: called when the input ends (Return, Tab, a click
 * elsewhere), after the typed text was checked and stored in the variable.
 * type is the key code that ended the input, text the field's text.
 * Returning 0 accepts; a negative result rejects the value: the variable
 * gets its old value back and the field keeps the input.
 */
static int on_number(Ktcore *core, Ktidata *field, int type, char *typed)
{
    (void)core; (void)field; (void)type;
    if (number < 0) {
        say("Rejected, not below 0: ", typed);
        return -1;
    }
    say("Number: ", typed);
    return 0;
}

static int on_text(Ktcore *core, Ktidata *field, int type, char *typed)
{
    (void)core; (void)field; (void)type;
    say("Text: ", typed);
    return 0;
}

/* The two fields.  mode 1 | 16: editable, sunken frame; posi 1: left
   aligned; type 0 decimal integer, type 8 Japanese text. */
static Ktidata fields[] = {
    {{KOIDATA, NULL, 1}, 1 | 16, 160, 44, 100, 24, 8, 0,
     "#000000000", "#255255255", "#255255255", "#096096096",
     1, 0, 0, &number, 0, NULL, on_number, 0, NULL, NULL},
    {{KOIDATA, NULL, 1}, 1 | 16, 20, 100, 380, 24, 30, 0,
     "#000000000", "#255255255", "#255255255", "#096096096",
     1, 8, 0, (int *)text, 0, NULL, on_text, 0, NULL, NULL},
};

/*
 * A button's press callback: called with the event type (ButtonPress on
 * the press, ButtonRelease when the pointer is let go over it), the
 * pointer's button mask and position.  The button adds one to the number
 * and asks for the number field to be drawn again: the kit shows a
 * variable's new value when the object is redisplayed.
 */
static int on_add(Ktcore *core, Ktbutn *butn, int type, int mask, int x, int y)
{
    char value[16];
    (void)core; (void)butn; (void)mask; (void)x; (void)y;
    if (type != ButtonPress)
        return 0;
    number++;
    snprintf(value, sizeof value, "%d", number);
    TKdisplay(panel, 0, &fields[0]);
    say("Added one: ", value);
    return 0;               /* 0: go on; 1 would end the event loop */
}

static Ktbutn add_button = {
    {KOBUTN, NULL, 1},
    0,                      /* mode 0: a push button (1: toggle) */
    20, 40, 120, 32,        /* x, y, w, h */
    2,                      /* wh: bevel width */
    0,                      /* font slot of the label */
    "Add one",              /* sym: the label */
    "#176192224", "#120140180",     /* pc1, pc2: face released, pressed */
    "#255255255", "#064064064",     /* hc1, hc2: light and dark bevel */
    "#000000000", "#255255255",     /* sc1, sc2: label released, pressed */
    0,                      /* bid: free for the application */
    on_add,                 /* subon: press callback */
    NULL,                   /* suboff: release callback (toggles) */
    0, NULL, NULL           /* flg (0 released), pix, event: the kit's */
};

/* A label above the text field. */
static Kttext hint = {{KOTEXT, NULL, 1}, 0, 20, 82, 40, 1, "#064064064", "#216216216", 0,
                      "Text (Shift+space: Japanese input)"};

/* What TKentry registers: a NULL-terminated array of object headers. */
static Ktobj *objects[] = {
    &add_button.hed, &fields[0].hed, &hint.hed, &fields[1].hed, &message.hed, NULL
};

/* The first Expose: the panel is on the screen. */
static int first_expose(Ktcore *core)
{
    (void)core;
    printf("ready\n");
    fflush(stdout);
    return 0;
}

/* The close button: returning 1 ends TKevent with 1, so the loop ends. */
static int on_close(Ktcore *core)
{
    (void)core;
    return 1;
}

int main(void)
{
    Ktroot *root = TKinit();            /* the display named by DISPLAY */
    if (root == NULL) {
        fprintf(stderr, "first: cannot open the display\n");
        return 1;
    }
    panel = TKopen(root, 0, &first_panel);
    if (panel == NULL) {
        TKexit(root);
        return 1;
    }
    TKentry(panel, KARRAY, objects);    /* register and draw the objects */
    TKnotify(panel, KVABL, (KTfunc)first_expose);
    TKnotify(panel, KEXIT, (KTfunc)on_close);

    /* The event loop: TKevent handles one event and returns the first
       non-zero callback result; 1 ends the program. */
    while (TKevent(root) != 1)
        ;
    TKexit(root);                       /* closes panels and the display */
    return 0;
}
