#pragma once
struct o { int v; };
