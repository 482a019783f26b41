// The one place the core includes OpenGL and GLU from.
// On Windows <GL/gl.h> expects WINGDIAPI and APIENTRY (and <GL/glu.h> CALLBACK) from
// <windows.h>; they are defined here instead so no core file pulls in the Win32 headers.
#pragma once

#if defined(_WIN32)
#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#ifndef CALLBACK
#define CALLBACK __stdcall
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#include <stddef.h>
#else
#include <GL/gl.h>
#include <GL/glu.h>
#endif
