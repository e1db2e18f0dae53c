#!/usr/bin/env python3
# Writes Sumduel's textures, materials, clips, animator graphs and sounds.
import os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/scenegen"))
import scenegen  # noqa: E402
from scenegen import after, animator_layer, axis_curves, curve, state  # noqa: E402

OUT = scenegen.AssetWriter()

def write(sub, name, data):
    OUT.json(sub + '/' + name + '.json', data)

# ------------------------------------------------------------------ palette
P1 = '#ff7a1a'        # bottom player (player 1): orange
P1_FACE = '#fff0e2'
P2 = '#1f9bff'        # top player (player 2): blue
P2_FACE = '#e4f3ff'
INK = '#1b2238'
BACKGROUNDS = ['#2b2f6b', '#4a2566', '#16505a', '#1f5a34', '#6a2440',
               '#33414f', '#5a4a18', '#1b3f73', '#5c3420', '#3a3a3a']

# ------------------------------------------------------------------ textures
def tex(name, size, shapes, wrap='clamp', filt='bilinear'):
    write('textures', name, scenegen.texture(size, shapes, wrap, filt))

tex('sd_digits', [1280, 160],
    [{'type': 'text', 'text': str(k), 'center': [64 + 128 * k, 80], 'height': 104, 'bold': True,
      'color': '#ffffff'} for k in range(10)])

W = '#ffffff'
tex('sd_sign_plus', [128, 128], [
    {'type': 'rect', 'rect': [18, 53, 92, 22], 'radius': 7, 'color': W},
    {'type': 'rect', 'rect': [53, 18, 22, 92], 'radius': 7, 'color': W}])
tex('sd_sign_minus', [128, 128], [
    {'type': 'rect', 'rect': [18, 53, 92, 22], 'radius': 7, 'color': W}])
tex('sd_sign_multiply', [128, 128], [
    {'type': 'line', 'from': [30, 30], 'to': [98, 98], 'width': 20, 'color': W},
    {'type': 'line', 'from': [98, 30], 'to': [30, 98], 'width': 20, 'color': W}])
tex('sd_sign_divide', [128, 128], [
    {'type': 'rect', 'rect': [18, 54, 92, 20], 'radius': 7, 'color': W},
    {'type': 'circle', 'center': [64, 27], 'radius': 12, 'color': W},
    {'type': 'circle', 'center': [64, 101], 'radius': 12, 'color': W}])
tex('sd_sign_equals', [128, 128], [
    {'type': 'rect', 'rect': [20, 36, 88, 20], 'radius': 7, 'color': W},
    {'type': 'rect', 'rect': [20, 72, 88, 20], 'radius': 7, 'color': W}])
tex('sd_sign_question', [128, 128], [
    {'type': 'text', 'text': '?', 'center': [64, 64], 'height': 92, 'bold': True, 'color': W}])

tex('sd_background_strip', [320, 8],
    [{'type': 'rect', 'rect': [32 * k, 0, 32, 8], 'color': c} for k, c in enumerate(BACKGROUNDS)],
    filt='point')

# Faint operator signs scattered over a tile that repeats.
orn = []
def plus(x, y, s):
    orn.append({'type': 'rect', 'rect': [x - s, y - s / 4.5, 2 * s, s / 2.25], 'radius': s / 8, 'color': W})
    orn.append({'type': 'rect', 'rect': [x - s / 4.5, y - s, s / 2.25, 2 * s], 'radius': s / 8, 'color': W})
def minus(x, y, s):
    orn.append({'type': 'rect', 'rect': [x - s, y - s / 4.5, 2 * s, s / 2.25], 'radius': s / 8, 'color': W})
def times(x, y, s):
    orn.append({'type': 'line', 'from': [x - s * 0.75, y - s * 0.75], 'to': [x + s * 0.75, y + s * 0.75], 'width': s / 2.5, 'color': W})
    orn.append({'type': 'line', 'from': [x + s * 0.75, y - s * 0.75], 'to': [x - s * 0.75, y + s * 0.75], 'width': s / 2.5, 'color': W})
def divide(x, y, s):
    minus(x, y, s)
    orn.append({'type': 'circle', 'center': [x, y - s * 0.7], 'radius': s / 4, 'color': W})
    orn.append({'type': 'circle', 'center': [x, y + s * 0.7], 'radius': s / 4, 'color': W})
plus(40, 40, 18); times(168, 56, 16); divide(100, 136, 18); minus(220, 150, 16)
times(40, 210, 14); plus(176, 222, 16); divide(236, 30, 12); minus(104, 240, 12)
tex('sd_ornament', [256, 256], orn, wrap='repeat')

tex('sd_panel', [256, 160], [{'type': 'rect', 'rect': [0, 0, 256, 160], 'radius': 44, 'color': W}])

# The right-answer sweep: a soft white band that only the moving window shows.
tex('sd_flash_sweep', [512, 32], [
    {'type': 'gradient', 'rect': [384, 0, 48, 32], 'from': '#ffffff00', 'to': '#ffffffff'},
    {'type': 'rect', 'rect': [432, 0, 16, 32], 'color': W},
    {'type': 'gradient', 'rect': [448, 0, 48, 32], 'from': '#ffffffff', 'to': '#ffffff00'}], wrap='repeat')
# The wrong-answer wash: a red band across the last part of the tile.
tex('sd_wrong_fx', [512, 32], [
    {'type': 'gradient', 'rect': [318, 0, 90, 32], 'from': '#ff202000', 'to': '#ff2020ff'},
    {'type': 'gradient', 'rect': [408, 0, 104, 32], 'from': '#ff2020ff', 'to': '#ff202000'}], wrap='repeat')

# The tug line: a bright core with a dark edge (readable on every background colour) in a glow.
tex('sd_tug_line', [256, 48], [
    {'type': 'rect', 'rect': [0, 4, 256, 40], 'color': '#ffffff22'},
    {'type': 'rect', 'rect': [0, 11, 256, 26], 'color': '#ffffff40'},
    {'type': 'rect', 'rect': [0, 16, 256, 16], 'color': '#10131fd0'},
    {'type': 'rect', 'rect': [0, 19, 256, 10], 'color': '#fff6c8'}])

# The tug line's tabs at the screen edges, pointing inwards, so the line shows beside the boards.
tex('sd_tug_tab', [64, 64], [
    {'type': 'polygon', 'points': [[2, 0], [63, 32], [2, 64]], 'color': '#10131f'},
    {'type': 'polygon', 'points': [[8, 10], [50, 32], [8, 54]], 'color': '#fff6c8'}])

tex('sd_clock_track', [512, 64], [
    {'type': 'rect', 'rect': [0, 6, 512, 52], 'radius': 26, 'color': '#10131f'},
    {'type': 'gradient', 'rect': [14, 18, 242, 28], 'from': '#ff3b30', 'to': '#ffd60a'},
    {'type': 'gradient', 'rect': [256, 18, 242, 28], 'from': '#ffd60a', 'to': '#34c759'}])

tex('sd_clock_knob', [128, 128], [
    {'type': 'circle', 'center': [64, 64], 'radius': 62, 'color': '#10131f'},
    {'type': 'circle', 'center': [64, 64], 'radius': 54, 'color': W},
    {'type': 'rect', 'rect': [56, 16, 16, 12], 'radius': 3, 'color': '#10131f'},
    {'type': 'ring', 'center': [64, 70], 'radius': 30, 'width': 8, 'color': '#10131f'},
    {'type': 'line', 'from': [64, 70], 'to': [64, 50], 'width': 7, 'color': '#10131f'},
    {'type': 'line', 'from': [64, 70], 'to': [78, 78], 'width': 7, 'color': '#10131f'}])

# The end screen's cup: a gold one, and a strip of the same cup in each background colour that
# the cup material blends in by the visit's colour offset (same silhouette, so alpha is kept).
def mix_hex(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02x%02x%02x' % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))

def cup_shapes(x0, body, dark, shine):
    def at(points):
        return [[x0 + x, y] for x, y in points]
    return [
        {'type': 'ring', 'center': [x0 + 31, 46], 'radius': 15, 'width': 8, 'from': 90, 'to': 270, 'color': dark},
        {'type': 'ring', 'center': [x0 + 97, 46], 'radius': 15, 'width': 8, 'from': 270, 'to': 90, 'color': dark},
        {'type': 'polygon', 'points': at([[30, 26], [98, 26], [92, 62], [76, 78], [52, 78], [36, 62]]), 'color': body},
        {'type': 'rect', 'rect': [x0 + 26, 18, 76, 12], 'radius': 5, 'color': dark},
        {'type': 'polygon', 'points': at([[42, 32], [54, 32], [52, 66], [46, 62]]), 'color': shine},
        {'type': 'rect', 'rect': [x0 + 57, 76, 14, 18], 'color': dark},
        {'type': 'rect', 'rect': [x0 + 42, 92, 44, 10], 'radius': 4, 'color': body},
        {'type': 'rect', 'rect': [x0 + 34, 100, 60, 14], 'radius': 5, 'color': dark}]

tex('sd_cup', [128, 128], cup_shapes(0, '#ffc531', '#d9951a', '#fff0b0'))
strip = []
for k, c in enumerate(BACKGROUNDS):
    strip += cup_shapes(128 * k, mix_hex(c, '#ffffff', 0.45), mix_hex(c, '#ffffff', 0.15), mix_hex(c, '#ffffff', 0.8))
tex('sd_cup_strip', [1280, 128], strip)

# ------------------------------------------------------------------ materials
def mat(name, shader, texture=None, color=None, scale=None, extra=None):
    write('materials', name, scenegen.material(shader, color, texture, scale, extra=extra))

mat('sd_digits', 'Transparent/Unlit', 'sd_digits', INK, [0.1, 1])
for s in ['plus', 'minus', 'multiply', 'divide', 'equals', 'question']:
    mat('sd_sign_' + s, 'Transparent/Unlit', 'sd_sign_' + s, INK)
mat('sd_background', 'Unlit/Texture', 'sd_background_strip', None, [0.1, 1])
mat('sd_ornament', 'Transparent/Unlit', 'sd_ornament', '#ffffff1c', [2.2, 3.8])
mat('sd_panel_white', 'Transparent/Unlit', 'sd_panel', '#ffffff')
mat('sd_panel_bottom', 'Transparent/Unlit', 'sd_panel', P1)
mat('sd_panel_top', 'Transparent/Unlit', 'sd_panel', P2)
mat('sd_face_bottom', 'Transparent/Unlit', 'sd_panel', P1_FACE)
mat('sd_face_top', 'Transparent/Unlit', 'sd_panel', P2_FACE)
mat('sd_panel_shadow', 'Transparent/Unlit', 'sd_panel', '#00000059')
mat('sd_hurry_glow', 'Transparent/Unlit', 'sd_panel', '#ff303000')
mat('sd_flash_sweep', 'Transparent/Unlit', 'sd_flash_sweep', '#ffffff70', [0.5, 1])
mat('sd_wrong_fx', 'Transparent/Unlit', 'sd_wrong_fx', '#ffffff80', [0.5, 1])
mat('sd_tug_line', 'Transparent/Unlit', 'sd_tug_line', '#ffffff')
mat('sd_tug_tab', 'Transparent/Unlit', 'sd_tug_tab', '#ffffff')
mat('sd_clock_track', 'Transparent/Unlit', 'sd_clock_track', '#ffffff')
mat('sd_clock_knob', 'Transparent/Unlit', 'sd_clock_knob', '#ffffff')
# The end screen's cups: gold blended with the visit's background colour (offset set per visit).
mat('sd_endgame_cup', 'Transparent/Blend2', 'sd_cup', '#ffffff', extra={
    'textures': {'_MainTex2': {'texture': 'sd_cup_strip', 'scale': [0.1, 1], 'offset': [0, 0]}},
    'floats': {'_BlendValue': 0.35}})

# ------------------------------------------------------------------ clips
HIDDEN_Z = -5.0
SMALL = 0.001

def one(path, prop, keys, interp='linear', typ='Transform'):
    return [curve(path, typ, prop, keys, interp)]

def clip(name, length, curves, wrap='once'):
    write('clips', name, scenegen.clip(length, curves, wrap))

def board_pose(children):
    # Current boards shown, incoming ones shrunk away.
    out = []
    for c in children:
        out += axis_curves(c + '/Current', 'localScale', [(0, 1)], 'constant')
        out += axis_curves(c + '/Incoming', 'localScale', [(0, SMALL)], 'constant')
    return out

EQ = ['Body']
ANS = ['Body/Left', 'Body/Right']

def roll(name, boards, frm, to, length):
    clip(name, length, one('Body', 'localPosition.z', [(0, frm), (length, to)], 'smooth') + board_pose(boards))

for prefix, boards in [('sd_equation', EQ), ('sd_answer', ANS)]:
    clip(prefix + '_hidden', 0.1, one('Body', 'localPosition.z', [(0, HIDDEN_Z)], 'constant') + board_pose(boards))
    roll(prefix + '_rollin', boards, HIDDEN_Z, 0.0, 0.45)
    roll(prefix + '_rollout', boards, 0.0, HIDDEN_Z, 0.4)
    clip(prefix + '_idle', 0.1, one('Body', 'localPosition.z', [(0, 0)], 'constant') + board_pose(boards))

# The equation pops: the answered one shrinks away, the incoming one springs in. It lasts a
# little longer than the buttons' answer clip so the swap callback lands while it is hidden.
def pop(boards, length, outEnd, inStart):
    curves = one('Body', 'localPosition.z', [(0, 0)], 'constant')
    for c in boards:
        curves += axis_curves(c + '/Current', 'localScale', [(0, 1), (outEnd, SMALL)])
        curves += axis_curves(c + '/Incoming', 'localScale',
                      [(0, SMALL), (inStart, SMALL), (inStart + 0.6 * (length - inStart), 1.12), (length, 1)])
    return curves

clip('sd_equation_change', 0.32, pop(EQ, 0.32, 0.12, 0.12))
press = pop(ANS, 0.3, 0.12, 0.1)
for c in ANS:
    press += axis_curves(c, 'localScale', [(0, 1), (0.06, 0.93), (0.18, 1)])
clip('sd_answer_press', 0.3, press)
swap = one('Body', 'localPosition.z', [(0, 0)], 'constant') + board_pose(ANS)
for c in ANS:
    swap += axis_curves(c, 'localScale', [(0, 1)], 'constant')
clip('sd_answer_swap', 0.05, swap)

# The last seconds: a red glow pulses around the equation board.
clip('sd_equation_calm', 0.1, one('Body/Hurry', 'material._Color.a', [(0, 0)], 'constant', 'Renderer'))
clip('sd_equation_hurry', 0.5, one('Body/Hurry', 'material._Color.a', [(0, 0.15), (0.25, 0.85), (0.5, 0.15)],
                                   'smooth', 'Renderer'), wrap='loop')

clip('sd_clock_hidden', 0.1, axis_curves('Body', 'localScale', [(0, SMALL)], 'constant'))
clip('sd_clock_intro', 0.4, axis_curves('Body', 'localScale', [(0, SMALL), (0.28, 1.12), (0.4, 1)], 'smooth'))
clip('sd_clock_shown', 0.1, axis_curves('Body', 'localScale', [(0, 1)], 'constant'))
clip('sd_clock_outro', 0.3, axis_curves('Body', 'localScale', [(0, 1), (0.3, SMALL)], 'smooth'))

# ------------------------------------------------------------------ animator graphs
hurry_layer = {
    'name': 'Hurry', 'weight': 1, 'defaultState': 'Calm',
    'states': [{'name': 'Calm', 'clip': 'sd_equation_calm'}, {'name': 'Hurry', 'clip': 'sd_equation_hurry'}],
    'transitions': [
        {'from': 'Calm', 'to': 'Hurry', 'conditions': [{'parameter': 'GameTimeLeft', 'mode': 'less', 'threshold': 3.5},
                                                      {'parameter': 'GameTimeLeft', 'mode': 'greater', 'threshold': 0.01}]},
        {'from': 'Hurry', 'to': 'Calm', 'conditions': [{'parameter': 'GameTimeLeft', 'mode': 'greater', 'threshold': 3.5}]},
        {'from': 'Hurry', 'to': 'Calm', 'conditions': [{'parameter': 'GameTimeLeft', 'mode': 'less', 'threshold': 0.01}]}]}

def graph(prefix, states, transitions, extra_layers=()):
    # States are (name, clip suffix[, behaviours]); every graph starts hidden, and each listed
    # transition follows a clip that has played through.
    layer = animator_layer([state(st[0], prefix + '_' + st[1], behaviours=st[2] if len(st) > 2 else None)
                            for st in states], [after(f, t) for f, t in transitions])
    return {'layers': [layer] + list(extra_layers)}

write('animators', 'sd_equation', {'parameters': [{'name': 'GameTimeLeft', 'type': 'float', 'default': 99}], **graph(
    'sd_equation',
    [('Hidden', 'hidden'), ('Rollin', 'rollin'), ('Idle', 'idle'), ('ChangeEquation', 'change'), ('Rollout', 'rollout')],
    [('Rollin', 'Idle'), ('ChangeEquation', 'Idle'), ('Rollout', 'Hidden')], [hurry_layer])})

write('animators', 'sd_answer', {'parameters': [{'name': 'GameTimeLeft', 'type': 'float', 'default': 99}], **graph(
    'sd_answer',
    [('Hidden', 'hidden'), ('Rollin', 'rollin'), ('Idle', 'idle'), ('Answer', 'press'),
     ('Swap', 'swap', ['SD_OnChangeEquation']), ('Rollout', 'rollout')],
    [('Rollin', 'Idle'), ('Answer', 'Swap'), ('Swap', 'Idle'), ('Rollout', 'Hidden')])})

write('animators', 'sd_clock', graph(
    'sd_clock', [('Hidden', 'hidden'), ('intro', 'intro'), ('Shown', 'shown'), ('outro', 'outro')],
    [('intro', 'Shown'), ('outro', 'Hidden')]))

# ------------------------------------------------------------------ sounds
def chime(notes, wave='triangle', gain=0.7):
    parts = []
    for i, n in enumerate(notes):
        parts.append({'type': 'tone', 'wave': wave, 'note': n, 'at': 0.055 * i, 'duration': 0.22,
                      'envelope': {'attack': 0.002, 'decay': 0.2, 'sustain': 0, 'curve': 'exp'}})
        parts.append({'type': 'tone', 'wave': 'sine', 'note': n, 'at': 0.055 * i, 'duration': 0.3, 'gain': 0.4,
                      'envelope': {'attack': 0.002, 'decay': 0.28, 'sustain': 0, 'curve': 'exp'}})
    return {'normalize': gain, 'parts': parts}

# Three rising chimes per side: lower ones for the bottom player, higher ones for the top.
for i, notes in enumerate([['C5', 'E5'], ['D5', 'G5'], ['E5', 'A5']], 1):
    write('sounds', 'sd_right_low_%d' % i, chime(notes))
for i, notes in enumerate([['G5', 'C6'], ['A5', 'D6'], ['B5', 'E6']], 1):
    write('sounds', 'sd_right_high_%d' % i, chime(notes, gain=0.6))

write('sounds', 'sd_wrong', {'normalize': 0.7, 'parts': [
    {'type': 'tone', 'wave': 'square', 'freq': 160, 'to': 110, 'duration': 0.28, 'duty': 0.4,
     'envelope': {'attack': 0.002, 'decay': 0.08, 'sustain': 0.6, 'release': 0.08},
     'filter': {'type': 'lowpass', 'freq': 1400}},
    {'type': 'tone', 'wave': 'saw', 'freq': 167, 'to': 113, 'duration': 0.28, 'gain': 0.5,
     'envelope': {'attack': 0.002, 'decay': 0.08, 'sustain': 0.6, 'release': 0.08},
     'filter': {'type': 'lowpass', 'freq': 1200}}]})

write('sounds', 'sd_countdown_end', {'normalize': 0.7, 'parts': [
    {'type': 'sequence', 'gap': 0.85, 'parts': [
        {'type': 'tone', 'wave': 'square', 'note': 'A5', 'duration': 0.1, 'duty': 0.3,
         'envelope': {'attack': 0.001, 'decay': 0.09, 'sustain': 0, 'curve': 'exp'},
         'filter': {'type': 'lowpass', 'freq': 4000}},
        {'type': 'tone', 'wave': 'square', 'note': 'A5', 'duration': 0.1, 'duty': 0.3,
         'envelope': {'attack': 0.001, 'decay': 0.09, 'sustain': 0, 'curve': 'exp'},
         'filter': {'type': 'lowpass', 'freq': 4000}},
        {'type': 'tone', 'wave': 'square', 'note': 'E6', 'duration': 0.25, 'duty': 0.3,
         'envelope': {'attack': 0.001, 'decay': 0.2, 'sustain': 0.2, 'release': 0.04},
         'filter': {'type': 'lowpass', 'freq': 4000}}]}]})

write('sounds', 'sd_win', {'channels': 2, 'normalize': 0.8, 'parts': [
    {'type': 'sequence', 'parts': [
        {'type': 'tone', 'wave': 'triangle', 'note': n, 'duration': d, 'pan': p,
         'envelope': {'attack': 0.004, 'decay': 0.05, 'sustain': 0.7, 'release': 0.04}}
        for n, d, p in [('E5', 0.1, -0.2), ('G5', 0.1, 0.2), ('C6', 0.1, -0.2), ('E6', 0.28, 0.2)]] +
        [{'type': 'chord', 'wave': 'triangle', 'root': 'C5', 'intervals': [0, 4, 7, 12], 'at': 0.03,
          'duration': 1.0, 'strum': 0.012,
          'envelope': {'attack': 0.01, 'decay': 0.3, 'sustain': 0.5, 'release': 0.5}}]}]})

print('assets written')
