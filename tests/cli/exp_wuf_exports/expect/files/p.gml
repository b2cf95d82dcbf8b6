graph [
id 0
graphics [
]
directed 1
node [
id 2
label "int g()
<w.c,2>"
graphics [
x 100.0000
y 100.000
w 50.0000
h 16.0000
type "rectangle"
]
]
node [
id 3
label "int h()
<w.c,3>"
graphics [
x 100.0000
y 100.000
w 50.0000
h 16.0000
type "rectangle"
]
]
node [
id 4
label "int k()
<w.c,4>"
graphics [
x 100.0000
y 100.000
w 50.0000
h 16.0000
type "rectangle"
]
]
node [
id 5
label "char *name()
<w.c,5>"
graphics [
x 100.0000
y 100.000
w 50.0000
h 16.0000
type "rectangle"
]
]
edge [
source 3
target 2
graphics [
x 100.000
y 100.000
w 0.00000
h 0.00000
type "line"
fill "#000000"
arrow "last"
Line [
point [
x 100.000
y 100.0000
]
point [
x 100.000
y 100.0000
]
]
]
]
edge [
source 3
target 3
graphics [
x 100.000
y 100.000
w 0.00000
h 0.00000
type "line"
fill "#000000"
arrow "last"
Line [
point [
x 100.000
y 100.0000
]
point [
x 100.000
y 100.0000
]
]
]
]
edge [
source 3
target 4
graphics [
x 100.000
y 100.000
w 0.00000
h 0.00000
type "line"
fill "#000000"
arrow "last"
Line [
point [
x 100.000
y 100.0000
]
point [
x 100.000
y 100.0000
]
]
]
]
edge [
source 4
target 3
graphics [
x 100.000
y 100.000
w 0.00000
h 0.00000
type "line"
fill "#000000"
arrow "last"
Line [
point [
x 100.000
y 100.0000
]
point [
x 100.000
y 100.0000
]
]
]
]
]
