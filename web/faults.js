// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The page's sources of input, time and output, each of which may fail in
// one browser or another: gamepads, sound, the wait's timer, ... The game
// calls into the page while it runs, and the page wakes it inside a key's,
// a touch's or a timer's event: a fault thrown there would unwind the
// game's own stack, and from then on no key would reach it. So every call
// the game makes is guarded by its source (main.js): the first fault turns
// the source off for good, its calls give what they give when there is
// nothing to give, the player is told once (a 'fault' event of `faults`,
// which notice.js shows) and the game goes on without it.

export const faults = new EventTarget();

// A source that may fail; `says` tells the player what failed (nothing
// when null). guard(call, off) is `call` guarded: once the source has
// failed, `off` answers instead, with the same arguments.
function source(says) {
    let failed = false;
    return (call, off = () => undefined) => (...args) => {
        if (!failed) {
            try {
                return call(...args);
            } catch (e) {
                failed = true;
                console.error(e);
                if (says) faults.dispatchEvent(new CustomEvent('fault', { detail: says }));
            }
        }
        try {
            return off(...args);
        } catch (e) {
            return undefined;  // nothing to give, then
        }
    };
}

export const pads = source('Gamepads werken niet in deze browser; speel met het toetsenbord.');
export const sound = source('Geluid werkt niet in deze browser; het spel gaat verder zonder geluid.');
export const timer = source('De timers van deze browser werken niet; het spel loopt nu op de beelden van het scherm.');
export const visibility = source('Deze browser meldt niet wanneer de pagina verborgen is: de klok van het spel loopt dan door.');
export const keys = source('De toetsen komen niet meer bij het spel aan; laad de pagina opnieuw.');
export const picture = source('Het beeld van het spel kan in deze browser niet getekend worden.');
export const reader = source('De tekst voor schermlezers werkt niet in deze browser.');
export const words = source('Je eigen woorden kunnen niet gelezen worden; je speelt met de ingebouwde woorden.');
export const settings = source('De instellingen van deze pagina werken niet in deze browser; het spel speelt zoals het adres zegt.');
export const share = source('Delen werkt niet in deze browser.');
// The notices themselves: nowhere left to tell.
export const notices = source(null);
