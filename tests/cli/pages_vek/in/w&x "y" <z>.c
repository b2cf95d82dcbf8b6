/* Nodes link one way through next, each carrying an int value. */
struct node { struct node *next; int value; };
