#!/usr/bin/env python3
"""Writes the game's content under resources/: models, vehicles, scenery, map pieces, the level
root and the configuration assets. Run it after changing any of the modules here; the written
JSON is what the game loads."""
import decor
import models
import pieces
import vehicles
import world

models.make_all()
vehicles.make_all()
decor.make_all()
world.make_all(pieces.make_all())
