/* Nodes link both ways through next and prev; list keeps the head and a count. */
struct node {
    int value;
    struct node *next;
    struct node *prev;
};

struct list {
    struct node *head;
    int count;
};
