// The shader compiler's first compile in a process sets up its tables of built-in names, once for each language
// version, and keeps them: that costs tens of milliseconds, where each compile after it costs well under one. The 3D
// view compiles its materials while it draws its first frame, so the set-up is paid beforehand, on a thread of its own.
#pragma once

#include <string>
#include <thread>

namespace Tavrin {

// Compiles one small shader in the language and version of the 3D view's materials; whether the compiler made it.
bool CompileWarmUpShader();

// Runs that compile on a thread of its own. A compile on another thread that needs the set-up while it runs waits for
// it behind the compiler's own lock. The thread keeps nothing once done.
std::jthread WarmShaderCompiler();

// The first text and the first picture that an interface shows load the machine's font configuration, match the
// family, and load the plugins that read pictures, which costs milliseconds on the thread that asks first. Does that
// for the family on a thread of its own while the window opens; what it leaves is shared with every thread.
std::jthread WarmInterfaceLibraries(std::string family);

}  // namespace Tavrin
