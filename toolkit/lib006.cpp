/*
 * lib006.cpp - a module without code: its version text and the int named
 * after the module, which is 0.
 */
#include "kitmod.h"

KIT_MODULE_VERSION(lib006, "Version 3.0.13-071227  Update '07.12.27");

__attribute__((visibility("default"))) int lib006 = 0;
