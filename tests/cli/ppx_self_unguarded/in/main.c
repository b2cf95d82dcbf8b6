/*
 * after is declared once everything self.h pulls in has been read.
 */
#include "self.h"
int after;
