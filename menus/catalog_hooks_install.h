// Fills the menus' entries of the system's catalog hooks: the App Library's order for the
// link, and the memory box that the full-screen catalogs below the menus show in their title.
#pragma once

void MenusRegisterCatalogHooks();
