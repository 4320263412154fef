/*
 * main.cpp - propedit, the builder's property editor, started by
 * designmain with its window id and menu size.
 */
#include "propedit.h"

int main(int argc, char **argv)
{
    return pe_main(argc, argv);
}
