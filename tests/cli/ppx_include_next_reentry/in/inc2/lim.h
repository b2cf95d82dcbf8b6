/* syslim.h's #include_next can arrive here when inc2 follows inc1 in the search path. */
int lim_second;
