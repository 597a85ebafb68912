// After the link stored or deleted an object: the catalog of that kind, when it is the current
// view, shows the change at once (its order, its rows and, for notes, its bar). The catalogs
// live above the link and reach it through the system's catalog hooks.
#pragma once

// `type` is the packet's object type (k_objType*).
void LinkRefreshCatalog(int type);
