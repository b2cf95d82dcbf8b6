










enum color { RED, GREEN };
