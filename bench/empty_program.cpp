// A C++ program that does nothing: the cost of starting any program like ours, for comparison.
int main() {
  return 0;
}
