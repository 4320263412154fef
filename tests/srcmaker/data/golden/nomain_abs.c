
/*
 * Holds callback stubs for three panel sources, grouped under a banner for each, with no main
 * among them. Every stub returns 0 and does nothing else, apart from the button ones, which first
 * test the event in branches left empty. The definitions are in the old K&R style and give no
 * prototype, so a call with wrong or swapped arguments is not diagnosed from them; the parameter
 * order of each stub has to be kept by hand.
 */
#include       <KITWIN/TK.h>
#include       <KITWIN/TKusr.h>
#include       "@D@/mainwin.h"
#include       "@D@/kinds.h"
#include       "@D@/sub/subpanel.h"


/****************************************************************
*       FILE NAME   :mainwin.c                                  *
*       Call Back Routine                                       *
*****************************************************************/
int     win_key (core,sym,stat)
    Ktcore     *core;
    KeySym     sym;
    int        stat;

{
    return(0);
}


int     win_exit (core)
    Ktcore     *core;

{
    return(0);
}


/* Named by okb in mainwin.c and also by kb1 in kinds.c, yet defined once, under the first of the
   two, since a second definition would not compile. Code put here runs for both buttons, and butn
   is what can tell them apart. */
int     ok_on (core, butn, event)
    Ktcore     *core;
    Ktbutn     *butn;
    int   	    event;

{
    /* The else branch takes every value other than ButtonRelease, not just ButtonPress: with X's
       numbers, 5 enters the first branch and 4 the second. */
    if (event == ButtonRelease)
    {
    } else {
    }
    return(0);
}


/* Fills the second callback slot of okb alone; kb1 shares ok_on but has kb_off in that place. */
int     ok_off (core, butn, event)
    Ktcore     *core;
    Ktbutn     *butn;
    int   	    event;

{
    if (event == ButtonRelease)
    {
    } else {
    }
    return(0);
}


/* The object comes last here, after the position and event, whereas button callbacks receive it
   right after core. */
int     pad_hit (core, x, y, event, poit)
    Ktcore     *core;
    int   	    x;
    int   	    y;
    int   	    event;
    Ktpoit     *poit;

{
    return(0);
}



/****************************************************************
*       FILE NAME   :kinds.c                                    *
*       Call Back Routine                                       *
*****************************************************************/
int     k_vabl (core)
    Ktcore     *core;

{
    return(0);
}


int     k_mesg (core,id,wid,data)
    Ktcore     *core;
    int        id;
    Window     wid;
    char       *data;

{
    return(0);
}


int     k_key (core,sym,stat)
    Ktcore     *core;
    KeySym     sym;
    int        stat;

{
    return(0);
}


int     k_evnt (core,type,info)
    Ktcore      *core;
    int         type;
    Ktconfig    *info;

{
    return(0);
}


/* Here event points to a whole XEvent, while the button callbacks have an int of the same name, so
   their comparison with ButtonRelease cannot be copied as it stands. */
int     k_xev (core,event)
    Ktcore     *core;
    XEvent     *event;

{
    return(0);
}


int     k_exit (core)
    Ktcore     *core;

{
    return(0);
}


/* Partner of ok_on in kb1; that half of the pair sits under the mainwin.c banner. */
int     kb_off (core, butn, event)
    Ktcore     *core;
    Ktbutn     *butn;
    int   	    event;

{
    if (event == ButtonRelease)
    {
    } else {
    }
    return(0);
}


/* Both slots of kb2 name this function, so one stub is enough, and the event value is what can
   separate a release from the rest. */
int     same_press (core, butn, event)
    Ktcore     *core;
    Ktbutn     *butn;
    int   	    event;

{
    if (event == ButtonRelease)
    {
    } else {
    }
    return(0);
}


int     it_begin (core, itext)
    Ktcore      *core;
    Ktitext     *itext;

{
    return(0);
}


int     it_end (core, itext)
    Ktcore      *core;
    Ktitext     *itext;

{
    return(0);
}


int     nt_begin (core, ntext)
    Ktcore      *core;
    Ktntext     *ntext;

{
    return(0);
}


int     nt_end (core, ntext)
    Ktcore      *core;
    Ktntext     *ntext;

{
    return(0);
}


/* Unlike the it_ and nt_ pairs, whose two halves take the same arguments, this one gets a mask at
   the beginning and a type with text at the end. */
int     id_begin (core, idata, mask)
    Ktcore      *core;
    Ktidata     *idata;
    int         mask;

{
    return(0);
}


int     id_end (core, idata, type, text)
    Ktcore      *core;
    Ktidata     *idata;
    int         type;
    char        *text;

{
    return(0);
}


/* Shares its parameter list with id_begin, not id_end: the third argument is a mask and no text is
   passed. */
int     id_clash (core, idata, mask)
    Ktcore      *core;
    Ktidata     *idata;
    int         mask;

{
    return(0);
}


int     d3_begin (core, data3, mask)
    Ktcore      *core;
    Ktdata3     *data3;
    int         mask;

{
    return(0);
}


int     d3_end (core, data3, type, text)
    Ktcore      *core;
    Ktdata3     *data3;
    int         type;
    char        *text;

{
    return(0);
}


/* Three ints follow the list in a row, so exchanging line, id and type would still compile. */
int     li_pick (core, list, line, id, type)
    Ktcore     *core;
    Ktlist     *list;
    int        line;
    int        id;
    int        type;

{
    return(0);
}


int     sb_move (core, bp, sbar)
    Ktcore     *core;
    int   	    bp;
    Ktsbar     *sbar;

{
    return(0);
}


int     po_hit (core, x, y, event, poit)
    Ktcore     *core;
    int   	    x;
    int   	    y;
    int   	    event;
    Ktpoit     *poit;

{
    return(0);
}


/* Same order as po_hit without the event, which makes move the fourth argument, not the fifth. */
int     mv_drag (core, x, y, move)
    Ktcore     *core;
    int   	    x;
    int   	    y;
    Ktmove     *move;

{
    return(0);
}


/* ino precedes the coordinates, so x is the third argument here but the second in po_hit and
   mv_drag. */
int     me_pick (core, ino, x, y, menu)
    Ktcore     *core;
    int   	    ino;
    int   	    x;
    int   	    y;
    Ktmenu     *menu;

{
    return(0);
}


int     nm_begin (core, id, nmenu, pane)
    Ktcore     *core;
    int        id;
    Ktnmenu    *nmenu;
    Ktmpane    *pane;

{
    return(0);
}


int     nm_end (core, id, nmenu, pane)
    Ktcore     *core;
    int        id;
    Ktnmenu    *nmenu;
    Ktmpane    *pane;

{
    return(0);
}


/* The three t2_ stubs agree in their first four arguments; t2_begin adds a mask, and t2_end adds a
   type and text. */
int      t2_scroll (core, table2, line, clum)
    Ktcore      *core;
    Kttable2    *table2;
    int         line;
    int         clum;

{
    return(0);
}


int      t2_begin (core, table2, line, clum, mask)
    Ktcore      *core;
    Kttable2    *table2;
    int         line;
    int         clum;
    int         mask;

{
    return(0);
}


int      t2_end (core, table2, line, clum, type, text)
    Ktcore      *core;
    Kttable2    *table2;
    int         line;
    int         clum;
    int         type;
    char        *text;

{
    return(0);
}


/* Laid out like t2_begin, but the object is a Kttable, not a Kttable2, so the two are not
   interchangeable. */
int     t1_begin (core, table, line, clum, mask)
    Ktcore     *core;
    Kttable    *table;
    int        line;
    int        clum;
    int        mask;

{
    return(0);
}


int     t1_end (core, table, line, clum, type, text)
    Ktcore     *core;
    Kttable    *table;
    int        line;
    int        clum;
    int        type;
    char       *text;

{
    return(0);
}


int     in_begin (core, input)
    Ktcore      *core;
    Ktinput     *input;

{
    return(0);
}


int     in_end (core, input, key)
    Ktcore      *core;
    Ktinput     *input;
    int         key;

{
    return(0);
}


int     d2_begin (core, data2, mask)
    Ktcore      *core;
    Ktdata2     *data2;
    int         mask;

{
    return(0);
}


int     d2_end (core, data2, type, text)
    Ktcore      *core;
    Ktdata2     *data2;
    int         type;
    char        *text;

{
    return(0);
}



/****************************************************************
*       FILE NAME   :subpanel.c                                 *
*       Call Back Routine                                       *
*****************************************************************/
int     sub_exit (core)
    Ktcore     *core;

{
    return(0);
}


/* Serves the first slot of subb. The second slot is NULL in subpanel.c, which is why no companion
   stub follows. */
int     sub_press (core, butn, event)
    Ktcore     *core;
    Ktbutn     *butn;
    int   	    event;

{
    if (event == ButtonRelease)
    {
    } else {
    }
    return(0);
}


