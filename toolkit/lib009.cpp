/*
 * lib009.cpp - the timer process.
 *
 * So far only the call that display shut-down makes: no timer process is
 * started by this library yet, so there is never a handle to stop.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(lib009, "Version 3.0.13-071227  Update '07.12.27");

/*
 * TKtm_delete --
 *      Stop a timer process and free its handle.  No timer process can
 *      have been started yet, so no handle is valid: the result is -1.
 */
int TKtm_delete(XID id)
{
    (void)id;
    return -1;
}
