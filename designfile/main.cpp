/*
 * main.cpp - designfile, the builder's design-file manager, started by
 * designmain with its window id and menu size.
 */
#include "dfproc.h"

int main(int argc, char **argv)
{
    return df_main(argc, argv);
}
