// The least a page of this build can show: one line, written by a program
// built with the browser build's own flags, against which the page's first
// question is timed (bench/web_speed.py).
#include <cstdio>

int main() { std::puts("What is your current total ?"); }
