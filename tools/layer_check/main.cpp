// Built from every object of the plain libraries (see CMakeLists.txt), not run:
// a call from plain code into the widgets half of platform/ or into a window
// leaves an undefined symbol here and fails the build.
int main() { return 0; }
