/*
 * kitmod026.cpp - the table.
 *
 * So far only the cell value query that expressions use for references to
 * table cells: a cell of the first table form by index in the table's cell
 * array, a cell of the second form through the second-form table's search.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(kitmod026, "Version 3.0.13-080616  Update '08.06.16");

/* The second-form table's cell search and the typed field's value query
   live in their own modules. */
#pragma weak TKtb2cellsearch
#pragma weak TKd3data

/*
 * TKtbdata --
 *      The current value of the cell (line, clum) of a table into *data.
 *      8 when the table is not entered; 5 when it has no runtime record or
 *      no cell there; otherwise the cell's value query (0 on success, the
 *      field's type error for a text cell).  0 with *data untouched for
 *      an object that is not a table.
 */
int TKtbdata(Ktobj *obj, int line, int clum, double *data)
{
    if (!obj || !obj->id)
        return 8;
    switch (TKotype(obj->type)) {
    case KOTABLE: {
        Kttable *t = (Kttable *)obj;
        Kttbinf *inf = (Kttbinf *)t->inf;
        if (!inf || !inf->idata || line < 0 || clum < 0 || line >= inf->lct || clum >= inf->cct)
            return 5;
        Ktidat2 *cell = inf->idata[clum + line * inf->cct];
        if (!cell)
            return 5;
        return TKiddata(&cell->idata, data);
    }
    case KOTABLE2: {
        Kttable2 *t = (Kttable2 *)obj;
        Kttb2inf *inf = (Kttb2inf *)t->inf;
        if (!inf || line < 0 || clum < 0 || line >= inf->lct || clum >= inf->cct ||
            !TKtb2cellsearch || !TKd3data)
            return 5;
        Ktidat3 *cell = TKtb2cellsearch(t, inf, clum, line);
        if (!cell)
            return 5;
        return TKd3data(cell->core, &cell->idata, data);
    }
    default:
        return 0;
    }
}
