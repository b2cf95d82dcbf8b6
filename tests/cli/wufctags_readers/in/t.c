/* main_first has no written return type, which older C takes as int, and returns helper_x's 1; the
   other functions return constants of their own. */
main_first(void) { return helper_x(); }
int helper_x(void) { return 1; } /* a/b \ c ^ */
int Alpha(void) { return 2; }
int ALPHA_B(void) { return 3; }
int alpha_c(void) { return 4; }
/* pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp */ int far_fn(void) { return 5; }
