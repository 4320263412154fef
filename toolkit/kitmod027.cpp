/*
 * kitmod027.cpp - the single-line data field IDATA.
 *
 * So far only the value query that expressions use.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(kitmod027, "Version 3.0.13-080417  Update '08.04.17");

/*
 * TKiddata --
 *      The field's variable as a double: an int for types 0 to 2, a float
 *      for 3 to 5.  0 on success; 8 when the field is not entered; 6 for
 *      the other types, which hold no number.
 */
int TKiddata(Ktidata *idata, double *value)
{
    if (!idata || !idata->hed.id)
        return 8;
    if (!idata->data || idata->type < 0 || idata->type > 5)
        return 6;
    if (idata->type <= 2)
        *value = (double)*idata->data;
    else
        *value = (double)*(float *)idata->data;
    return 0;
}
