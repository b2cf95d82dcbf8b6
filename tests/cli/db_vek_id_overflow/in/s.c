/* One int under the tag t, with no typedef name beside it. */
struct t { int a; };
