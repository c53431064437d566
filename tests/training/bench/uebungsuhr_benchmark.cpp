#include <cstdio>
int main() { std::puts("todo"); }
