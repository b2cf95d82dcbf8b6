/* Standard C has no empty structures; GNU C accepts them with size 0. */
struct e { };
