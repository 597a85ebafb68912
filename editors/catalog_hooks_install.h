// Fills the note and program catalogs' entries of the system's catalog hooks, through which
// the link refreshes those catalogs after a note or program arrived or went.
#pragma once

void EditorsRegisterCatalogHooks();
