/* A structure of one char; without a guard it can be included once per source. */
struct h { char c; };







                                                                                                                                                                          
