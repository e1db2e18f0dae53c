#!/usr/bin/env python3
# Writes assets/scenes/main/sumduel.json and assets/checks/sumduel.json: the duel table seen
# from above (camera looking down, screen up = world +z), player 1's boards at the bottom and
# player 2's, turned half round, at the top.
import functools, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/scenegen"))
import scenegen  # noqa: E402

OUT = scenegen.AssetWriter()
LAYER = scenegen.layer("Sumduel")  # 26
FLAT = [90, 0, 0]  # quads lie on the table facing the camera, their top towards +z

# ------------------------------------------------------------------ helpers
obj = functools.partial(scenegen.obj, layer=LAYER)

def quad(name, material, position, size, rotation=FLAT, active=None, extra=None):
    return obj(name, position, rotation, [size[0], size[1], 1], scenegen.mesh_components('Quad', material, extra),
               active=active)

def r(path):
    return scenegen.ref('Sumduel/' + path)

def mr(path):
    return scenegen.ref('Sumduel/' + path, 'MeshRenderer')

# ------------------------------------------------------------------ measures (world units)
DIGIT = (0.8, 1.0)        # equation digits (the glyph strip's cell is 4:5)
ANSWER_DIGIT = (0.96, 1.2)
EQ_Z = -1.5               # equation board centre, player's half
EQ_SIZE = (4.96, 1.6)
ANS_Z = -3.72             # answer buttons' centre
ANS_X = 1.26
ANS_SIZE = (2.34, 1.75)
ANS_STEP = 0.66           # digit spacing on an answer button

def equation_numbers(side, group):
    # First number right-aligned against the sign, second left-aligned after it.
    kids = [
        quad('First0', 'sd_digits', [-1.86, 0, 0], DIGIT),
        quad('First1', 'sd_digits', [-1.30, 0, 0], DIGIT),
        quad('Minus', 'sd_sign_minus', [-0.64, 0, 0], (0.64, 0.64)),
        quad('Plus', 'sd_sign_plus', [-0.64, 0, 0], (0.64, 0.64), active=False),
        quad('Multiply', 'sd_sign_multiply', [-0.64, 0, 0], (0.6, 0.6), active=False),
        quad('Divide', 'sd_sign_divide', [-0.64, 0, 0], (0.64, 0.64), active=False),
        quad('Second0', 'sd_digits', [0.02, 0, 0], DIGIT),
        quad('Second1', 'sd_digits', [0.58, 0, 0], DIGIT),
        quad('Equals', 'sd_sign_equals', [1.24, 0, 0], (0.56, 0.56)),
        quad('Question', 'sd_sign_question', [1.86, 0, 0], (0.86, 0.86)),
    ]
    return obj(group, [0, 0.02 if group == 'Current' else 0.03, 0], children=kids)

def equation_board(side):
    rim = 'sd_panel_' + side
    face = 'sd_face_' + side
    body = obj('Body', children=[
        quad('Hurry', 'sd_hurry_glow', [0, -0.03, 0], (EQ_SIZE[0] + 0.34, EQ_SIZE[1] + 0.34)),
        quad('Shadow', 'sd_panel_shadow', [0.06, -0.02, -0.09], EQ_SIZE),
        quad('Rim', rim, [0, -0.01, 0], EQ_SIZE),
        quad('Face', face, [0, 0, 0], (EQ_SIZE[0] - 0.22, EQ_SIZE[1] - 0.22)),
        equation_numbers(side, 'Current'),
        equation_numbers(side, 'Incoming'),
    ])
    return obj('Equation', [0, 0.3, EQ_Z], components={'Animator': {'controller': 'sd_equation'}}, children=[body])

def answer_digits(group, left_board):
    # The left board's number hugs its left edge, the right board's its right edge; both sit
    # near the button's middle whether one or two digits show.
    xs = [-0.25 * ANS_STEP, 0.75 * ANS_STEP] if left_board else [-0.75 * ANS_STEP, 0.25 * ANS_STEP]
    return obj(group, [0, 0.02 if group == 'Current' else 0.03, 0.02], children=[
        quad('Digit0', 'sd_digits', [xs[0], 0, 0], ANSWER_DIGIT),
        quad('Digit1', 'sd_digits', [xs[1], 0, 0], ANSWER_DIGIT)])

def answer_button(side, name, x):
    left_board = name == 'Left'
    return obj(name, [x, 0, 0], components={
        'BoxCollider': {'size': [ANS_SIZE[0], 0.5, ANS_SIZE[1]]}}, children=[
        quad('Shadow', 'sd_panel_shadow', [0.06, -0.02, -0.09], ANS_SIZE),
        quad('Rim', 'sd_panel_' + side, [0, -0.01, 0], ANS_SIZE),
        quad('Face', 'sd_panel_white', [0, 0, 0], (ANS_SIZE[0] - 0.24, ANS_SIZE[1] - 0.24)),
        answer_digits('Current', left_board),
        answer_digits('Incoming', left_board)])

def answer_board(side):
    body = obj('Body', children=[answer_button(side, 'Left', -ANS_X), answer_button(side, 'Right', ANS_X)])
    return obj('Answer', [0, 0.3, ANS_Z], components={'Animator': {'controller': 'sd_answer'}}, children=[body])

def player_half(name, side, rotation):
    return obj(name, [0, 0, 0], rotation, children=[
        quad('ScreenFlash', 'sd_flash_sweep', [0, 0.1, -2.5], (5.9, 5.0)),
        quad('WrongAnswerFX', 'sd_wrong_fx', [0, 0.11, -2.5], (5.9, 5.0)),
        equation_board(side),
        answer_board(side)])

# ------------------------------------------------------------------ the view's fields
def eq_fields(prefix, player):
    f = {}
    for group, infix in [('Current', ''), ('Incoming', 'New')]:
        base = player + '/Equation/Body/' + group + '/'
        f[prefix + 'Equation' + infix + 'Digits1'] = [mr(base + 'First0'), mr(base + 'First1')]
        f[prefix + 'Equation' + infix + 'Digits2'] = [mr(base + 'Second0'), mr(base + 'Second1')]
        for sign in ['Minus', 'Plus', 'Multiply', 'Divide']:
            f[prefix + 'Equation' + infix + sign] = mr(base + sign)
    return f

def answer_fields(prefix, player):
    f = {}
    for group, infix in [('Current', ''), ('Incoming', 'New')]:
        for board in ['Left', 'Right']:
            base = player + '/Answer/Body/' + board + '/' + group + '/'
            f[prefix + 'Answer' + board + infix + 'Digits'] = [mr(base + 'Digit0'), mr(base + 'Digit1')]
    return f

view = {
    'mainCamera': r('Camera'),
    'transitionEffectColor': [0.15, 0.6, 0.65, 1],
    # Screen sides: the top player faces the other way, so their own left button is on the
    # screen's right.
    'topLeftAnswerCollider': r('Top/Answer/Body/Right') + ':BoxCollider',
    'topRightAnswerCollider': r('Top/Answer/Body/Left') + ':BoxCollider',
    'bottomLeftAnswerCollider': r('Bottom/Answer/Body/Left') + ':BoxCollider',
    'bottomRightAnswerCollider': r('Bottom/Answer/Body/Right') + ':BoxCollider',
    'topEquationAnimator': r('Top/Equation') + ':Animator',
    'bottomEquationAnimator': r('Bottom/Equation') + ':Animator',
    'topChoiceButtonsAnimator': r('Top/Answer') + ':Animator',
    'bottomChoiceButtonsAnimator': r('Bottom/Answer') + ':Animator',
    'clock': r('Clock'),
    'topEquation': r('Top/Equation'),
    'bottomEquation': r('Bottom/Equation'),
    'topAnswer': r('Top/Answer'),
    'bottomAnswer': r('Bottom/Answer'),
    'rightAnswerTopAudioSource': r('Sounds/RightTop') + ':AudioSource',
    'rightAnswerBottomAudioSource': r('Sounds/RightBottom') + ':AudioSource',
    'wrongAnswerTopAudioSource': r('Sounds/WrongTop') + ':AudioSource',
    'wrongAnswerBottomAudioSource': r('Sounds/WrongBottom') + ':AudioSource',
    'winAudioSource': r('Sounds/Win') + ':AudioSource',
    'countdownEndAudioSource': r('Sounds/CountdownEnd') + ':AudioSource',
    # Each list is played by the other side's source: the bottom player hears the low chimes.
    'rightAnswerTopSounds': ['sd_right_low_1', 'sd_right_low_2', 'sd_right_low_3'],
    'rightAnswerBottomSounds': ['sd_right_high_1', 'sd_right_high_2', 'sd_right_high_3'],
    'buttonCorrectColor': '#5ee36a',
    'buttonIncorrectColor': '#ff4d4d',
    'topButtonColoring': [mr('Top/Answer/Body/Left/Face'), mr('Top/Answer/Body/Right/Face')],
    'bottomButtonColoring': [mr('Bottom/Answer/Body/Left/Face'), mr('Bottom/Answer/Body/Right/Face')],
    'endGameCupMaterial': 'sd_endgame_cup',
    # The end screen's side backgrounds (the end screen's digits are outlined to read on white).
    'endGameTopBackgroundColor': '#ffffff',
    'endGameBottomBackgroundColor': '#ffffff',
    'backgroundOrnament': mr('Table/Ornament'),
    'backgroundColors': mr('Table/Colors'),
    'backgroundColorsGUI': r('TugLine'),
    'clockProgress': r('Clock/Body/Rail/Hand'),
    'screenFlashTop': mr('Top/ScreenFlash'),
    'screenFlashBottom': mr('Bottom/ScreenFlash'),
    'wrongAnswerFXTop': mr('Top/WrongAnswerFX'),
    'wrongAnswerFXBottom': mr('Bottom/WrongAnswerFX'),
}
view.update(eq_fields('top', 'Top'))
view.update(eq_fields('bottom', 'Bottom'))
view.update(answer_fields('top', 'Top'))
view.update(answer_fields('bottom', 'Bottom'))

def source(name, clip=None, volume=1.0, pitch=None):
    s = {'playOnAwake': False, 'volume': volume, 'outputGroup': 'Sound'}
    if clip:
        s['clip'] = clip
    if pitch:
        s['pitch'] = pitch
    return obj(name, components={'AudioSource': s})

clock = obj('Clock', [0, 0.5, 0], components={'Animator': {'controller': 'sd_clock'}}, children=[
    obj('Body', children=[
        quad('Track', 'sd_clock_track', [0, 0, 0], (4.7, 0.59)),
        # Local z of the hand runs 0 .. -1 over the round; the rail turns it into 4 units
        # along the track, from its green end on the right to the red one on the left.
        obj('Rail', [2.0, 0.02, 0], [0, 90, 0], [1, 1, 4], children=[
            obj('Hand', children=[
                obj('Knob', rotation=[0, -90, 0], scale=[0.25, 1, 1], children=[
                    quad('Icon', 'sd_clock_knob', [0, 0, 0], (0.66, 0.66))])])])])])

root = obj('Sumduel', [-100, 0, 0], components={'SumduelView': view}, children=[
    obj('Camera', [0, 20, 0], [90, 0, 0], components={'Camera': {
        'orthographic': True, 'orthographicSize': 5, 'nearClipPlane': 1, 'farClipPlane': 40,
        'clearFlags': 'SolidColor', 'backgroundColor': '#101420', 'cullingMask': 1 << LAYER}}),
    obj('Table', children=[
        quad('Colors', 'sd_background', [0, 0, 0], (6.4, 10.6)),
        quad('Ornament', 'sd_ornament', [0, 0.01, 0], (6.4, 10.6))]),
    obj('TugLine', [0, 0.05, 0], children=[
        quad('Line', 'sd_tug_line', [0, 0, 0], (6.4, 0.42)),
        quad('LeftTab', 'sd_tug_tab', [-2.64, 0.01, 0], (0.34, 0.5)),
        quad('RightTab', 'sd_tug_tab', [2.64, 0.01, 0], (0.34, 0.5), rotation=[90, 180, 0])]),
    clock,
    player_half('Bottom', 'bottom', None),
    player_half('Top', 'top', [0, 180, 0]),
    obj('Sounds', children=[
        source('RightTop'), source('RightBottom'),
        source('WrongTop', 'sd_wrong'), source('WrongBottom', 'sd_wrong', pitch=0.9),
        source('Win', 'sd_win'), source('CountdownEnd', 'sd_countdown_end')]),
])

scene = {'format': 1, 'layers': {str(LAYER): 'Sumduel'}, 'objects': [root]}

OUT.json('scenes/main/sumduel.json', scene, header="""
Sumduel: the equation duel's table seen from above (screen up = world +z), player 1's
boards at the bottom and player 2's turned half round at the top, the tug line, the clock,
the flashes and the sounds. Written by games/sumduel/scene/make_sumduel_scene.py: change
the measures there, not here.""")

# ------------------------------------------------------------------ checks
paths = ['Sumduel', 'Sumduel/Camera', 'Sumduel/Clock/Body/Rail/Hand', 'Sumduel/TugLine',
         'Sumduel/Table/Colors', 'Sumduel/Table/Ornament']
for p in ['Top', 'Bottom']:
    paths += ['Sumduel/%s/Equation' % p, 'Sumduel/%s/Answer' % p, 'Sumduel/%s/ScreenFlash' % p,
              'Sumduel/%s/WrongAnswerFX' % p, 'Sumduel/%s/Answer/Body/Left' % p, 'Sumduel/%s/Answer/Body/Right' % p]
states = {}
for p in ['Top', 'Bottom']:
    states['Sumduel/%s/Equation:Animator' % p] = ['Idle', 'Rollin', 'Rollout', 'ChangeEquation']
    states['Sumduel/%s/Answer:Animator' % p] = ['Idle', 'Rollin', 'Rollout', 'Answer']
states['Sumduel/Clock:Animator'] = ['intro', 'outro']
checks = {'scene': 'Main', 'paths': paths, 'tags': ['MainController'],
          'assets': {'Material': ['sd_endgame_cup']}, 'states': states}
OUT.json('checks/sumduel.json', checks)
print('scene written')
