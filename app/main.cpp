// The twentyfold executable: everything happens in the engine's App runner.
#include "engine/platform/App.h"

int main(int argc, char** argv) { return tf::App::Main(argc, argv); }
