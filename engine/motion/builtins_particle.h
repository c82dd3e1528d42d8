// Registration of the particle built-ins (the "Particle.." family).
#pragma once

// part_type_*, part_system_*, part_particles_*, part_emitter_* and effect_*;
// the three layer built-ins only in layer mode.
void InitParticleFunctions();
// The part_type_* rows alone (registered first by InitParticleFunctions).
void InitParticleTypeFunctions();
