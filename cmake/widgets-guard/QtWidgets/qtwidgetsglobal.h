// A library that links no widgets (the domain, a subsystem's rules, their tests) finds this file in place
// of Qt's own (vorkal_forbid_widgets in cmake/VorkalLib.cmake puts its folder first on their include
// path): every QtWidgets header includes it first, so none of them compiles there. The window belongs in the
// subsystem's window library; the rule it applies stays a plain function.
#error "this library links no widgets: a QtWidgets header (or a platform/ui one) is included; move the code that needs it to the subsystem's window library"
