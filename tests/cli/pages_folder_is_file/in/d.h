/* Holds a line of plain words and declares nothing. */
not a folder
