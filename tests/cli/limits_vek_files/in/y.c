/* a long comment here */
struct one { int z; };
