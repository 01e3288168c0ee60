#ifndef VELMORA_OBJECT_ACTORS_H
#define VELMORA_OBJECT_ACTORS_H

//! Registers the creators of the world-object classes (platforms, hazards,
//! items, switches and triggers) with the actor factory, each only where its
//! kind has no creator yet, so a class a test registered first stays. Called
//! by RegisterBaseActors.
void RegisterObjectActors();

#endif
