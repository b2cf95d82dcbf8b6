/* One small structure, complete without any include. */
struct f { int v; };
