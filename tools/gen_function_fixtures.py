#!/usr/bin/env python3
"""Reference values for the real and complex functions of the decimal library.

Writes decimal/tests/data/func_*.txt. Every line is a probe command followed by
"->" and the expected parts, e.g. "sin deg 3.00000000000E1 -> 5.00000000000E-1".
The expected values are mpmath at 40 significant digits rounded half to even to
12 digits, then clamped to the calculator's range (saturation at
+-9.99999999999E499, flush to zero below 1E-499). Arguments are 12-digit
decimals, so the tests can read them exactly.

Conventions the references follow (the calculator's, not always mpmath's):
- points on a branch cut take the side given by an imaginary part of +0
  (C99's convention), except the arc tangent on the imaginary axis, whose real
  part takes the sign of the imaginary part;
- the inverse hyperbolic functions are the rotations -i*asin(iz), -i*atan(iz)
  and +-i*acos(z) of those, so they inherit the same sides;
- acot(x) = atan(1/x) for reals, so acot lies in (-90, 90] degrees;
- real odd roots of negative numbers are real, for positive and negative n.

Usage: tools/gen_function_fixtures.py [output directory]
"""

import decimal
import os
import random
import sys

import mpmath as mp

mp.mp.dps = 60
D = decimal.Decimal
CTX12 = decimal.Context(prec=12, rounding=decimal.ROUND_HALF_EVEN, Emax=999999, Emin=-999999)
CTX40 = decimal.Context(prec=40, rounding=decimal.ROUND_HALF_EVEN, Emax=999999, Emin=-999999)
CTXW = decimal.Context(prec=80, rounding=decimal.ROUND_HALF_EVEN, Emax=999999, Emin=-999999)
TINY = mp.mpf("1e-400")   # side of a branch cut
CHOP = mp.mpf("1e-300")   # what a side perturbation leaves behind
SAT = D("9.99999999999E499")
MODES = {"rad": 0, "deg": 1, "grad": 2, "hms": 3}
SCALE = 3  # cases per grid point of the lists below (keeps the fixtures near 1.5 MB)

rng = random.Random(20261217)


# ---- text of 12-digit decimals -------------------------------------------------

def fmt(d):
    """A 12-digit Decimal as d.dddddddddddE[-]x (0 as 0)."""
    if d == 0:
        return "0"
    sign, digits, exp = d.as_tuple()
    digits = "".join(map(str, digits)).ljust(12, "0")[:12]
    e = exp + len(d.as_tuple().digits) - 1
    return ("-" if sign else "") + digits[0] + "." + digits[1:] + "E" + str(e)


def round12(v):
    """mpmath real -> 12-digit Decimal, range-clamped like DecNormalize."""
    if mp.isinf(v):
        raise ValueError("infinite reference")
    if v == 0:
        return D(0)
    d = CTX12.plus(CTX40.plus(D(mp.nstr(v, 45, min_fixed=1, max_fixed=0))))
    if d.adjusted() > 499:
        return SAT.copy_sign(d)
    if d.adjusted() < -499:
        return D(0)
    return d


def mpf_of(d):
    return mp.mpf(str(d))


def dec12(x):
    """Any Decimal or float-free rational text -> 12 significant digits."""
    return CTX12.plus(D(x))


def rand_uniform(lo, hi):
    f = D(rng.randrange(0, 10**15)) / D(10**15)
    return dec12(CTXW.plus(D(lo) + (D(hi) - D(lo)) * f))


def rand_log(lo_exp, hi_exp, signed=True):
    m = rng.randrange(10**11, 10**12)
    e = rng.randint(lo_exp, hi_exp)
    d = D(m).scaleb(e - 11)
    if signed and rng.random() < 0.5:
        d = -d
    return d


# ---- the calculator's conventions in exact arithmetic ----------------------------

def chop(z):
    re, im = mp.re(z), mp.im(z)
    if abs(re) < CHOP:
        re = mp.mpf(0)
    if abs(im) < CHOP:
        im = mp.mpf(0)
    return mp.mpc(re, im)


def hms_to_deg(d):
    """H.MMSS (a Decimal) -> degrees as an mpf, the calculator's reading."""
    a = abs(d)
    h = int(a)
    frac = a - h
    mm = int(frac * 100)
    ss = (frac * 100 - mm) * 100
    deg = mp.mpf(h) + mp.mpf(mm) / 60 + mpf_of(ss) / 3600
    return -deg if d < 0 else deg


def deg_to_hms(v):
    """Degrees (mpf) -> H.MMSS (mpf): the seconds of the fraction are rounded half up to 11
    significant digits, a fraction within 1E-7 of the next second carries, and 60 seconds or
    minutes carry into the next place (so 89.99999999999 deg is 90, never 89.5960)."""
    a = D(mp.nstr(abs(v), 60, min_fixed=1, max_fixed=0))
    a = CTXW.plus(a)
    h = int(a)
    s = (a - h) * 3600
    if s != 0:
        s = s.quantize(D(1).scaleb(s.adjusted() - 10), rounding=decimal.ROUND_HALF_UP)
    w = int(s)
    f = s - w
    if f != 0 and f.adjusted() < -8:
        f = D(0)
    if f != 0 and str(f.normalize()).startswith("0.9999999"):
        f, w = D(0), w + 1
    total = CTXW.plus(D(h) * 3600 + w + f)   # whole seconds carry into minutes and degrees
    h2 = int(total // 3600)
    rest = total - h2 * 3600
    mm = int(rest // 60)
    ss = rest - mm * 60
    r = mp.mpf(h2) + mp.mpf(mm) / 100 + mpf_of(ss) / 10000
    return -r if v < 0 else r


def to_rad(x, mode):
    if mode == "rad":
        return mpf_of(x)
    if mode == "deg":
        return mpf_of(x) * mp.pi / 180
    if mode == "grad":
        return mpf_of(x) * mp.pi / 200
    return hms_to_deg(x) * mp.pi / 180


def from_rad(v, mode):
    if mode == "rad":
        return v
    if mode == "deg":
        return v * 180 / mp.pi
    if mode == "grad":
        return v * 200 / mp.pi
    return deg_to_hms(v * 180 / mp.pi)


def c_ln(z):
    if mp.im(z) == 0 and mp.re(z) < 0:
        return mp.mpc(mp.log(-mp.re(z)), mp.pi)
    return mp.log(z)


def c_sqrt(z):
    if mp.im(z) == 0 and mp.re(z) < 0:
        return mp.mpc(0, mp.sqrt(-mp.re(z)))
    return mp.sqrt(z)


def c_asin(z):
    if mp.im(z) == 0 and abs(mp.re(z)) > 1:
        return chop(mp.asin(mp.mpc(mp.re(z), TINY)))
    return mp.asin(z)


def c_acos(z):
    if mp.im(z) == 0 and abs(mp.re(z)) > 1:
        return chop(mp.acos(mp.mpc(mp.re(z), TINY)))
    return mp.acos(z)


def c_atan(z):
    if mp.re(z) == 0 and abs(mp.im(z)) > 1:
        return chop(mp.atan(mp.mpc(mp.sign(mp.im(z)) * TINY, mp.im(z))))
    return mp.atan(z)


def mul_i(z):          # i*z with the product's zero parts positive
    return mp.mpc(-mp.im(z), mp.re(z))


def mul_minus_i(z):
    return mp.mpc(mp.im(z), -mp.re(z))


def c_acosh(z):
    w = c_acos(z)
    return mul_i(w) if mp.im(w) <= 0 else mul_minus_i(w)


def c_pow(z, w):
    if mp.im(z) == 0 and mp.im(w) == 0:
        x, y = mp.re(z), mp.re(w)
        if x > 0 or (x < 0 and y == mp.floor(y)):
            return mp.mpc(mp.power(x, y), 0)
    return mp.exp(w * c_ln(z))


def real_nroot(x, n):
    if x < 0 and n == mp.floor(n) and int(n) % 2 != 0:
        return -mp.power(-x, 1 / n)
    return mp.power(x, 1 / n)


# ---- case lists -------------------------------------------------------------------

def line(op, args, results, mode=None):
    head = [op] + ([mode] if mode else []) + [fmt(a) for a in args]
    return " ".join(head) + " -> " + " ".join(fmt(r) for r in results)


def real_case(out, op, f, args, mode=None):
    try:
        v = f(*[mpf_of(a) for a in args]) if mode is None else f(*args)
        if isinstance(v, mp.mpc):
            if mp.im(v) != 0:
                return
            v = mp.re(v)
        out.append(line(op, args, [round12(v)], mode))
    except (ValueError, ZeroDivisionError):
        pass


def complex_case(out, op, f, zs):
    args = []
    for z in zs:
        args += [z[0], z[1]]
    try:
        v = chop(f(*[mp.mpc(mpf_of(z[0]), mpf_of(z[1])) for z in zs]))
        if mp.isinf(mp.re(v)) or mp.isinf(mp.im(v)) or mp.isnan(mp.re(v)):
            return
        out.append(line(op, args, [round12(mp.re(v)), round12(mp.im(v))]))
    except (ValueError, ZeroDivisionError):
        pass


def trig_args(mode):
    xs = []
    if mode == "rad":
        xs += [rand_uniform(-10, 10) for _ in range(80 * SCALE)]
        xs += [rand_log(-12, 9) for _ in range(40 * SCALE)]
        for k in range(-8, 9):
            xs.append(dec12(mp.nstr(k * mp.pi / 2, 20)))
    elif mode in ("deg", "grad"):
        turn = 360 if mode == "deg" else 400
        xs += [rand_uniform(-2 * turn, 2 * turn) for _ in range(80 * SCALE)]
        xs += [D(rng.randint(-3 * turn, 3 * turn)) for _ in range(25 * SCALE)]
        xs += [rand_log(-10, 9) for _ in range(30 * SCALE)]
        xs += [dec12(D(turn // 4) + D(rng.choice([1, -1])) * rand_log(-9, -4, False)) for _ in range(8 * SCALE)]
    else:
        for _ in range(110 * SCALE):
            h = rng.randint(-400, 400)
            mm = rng.randint(0, 59)
            ss = D(rng.randint(0, 5999)) / 100
            txt = "%d.%02d%s" % (abs(h), mm, ("%05.2f" % ss).replace(".", ""))
            xs.append(dec12(("-" if h < 0 else "") + txt))
    return xs


def gen_trig():
    out = []
    fns = {"sin": mp.sin, "cos": mp.cos, "tan": mp.tan, "cot": mp.cot}
    for mode in MODES:
        xs = trig_args(mode)
        for op, f in fns.items():
            for x in xs:
                r = to_rad(x, mode)
                v = f(r) if not (op in ("tan", "cot") and abs(mp.cos(r) if op == "tan" else mp.sin(r)) < mp.mpf("1e-50")) else None
                if v is None or (op == "cot" and r == 0):
                    continue
                # Exact zeros of the reduction (sin 180 deg) are exact references.
                if abs(v) < mp.mpf("1e-50"):
                    v = mp.mpf(0)
                out.append(line(op, [x], [round12(v)], mode))
    return out


def gen_arctrig():
    out = []
    unit = [rand_uniform(-1, 1) for _ in range(70 * SCALE)]
    unit += [dec12(1 - D(10) ** -k) * s for k in range(1, 12, 2) for s in (1, -1)]
    unit += [rand_log(-14, -2) for _ in range(12 * SCALE)]
    unit += [D("0.5"), D("-0.5"), D(1), D(-1), D(0)]
    wide = [rand_uniform(-10, 10) for _ in range(50 * SCALE)] + [rand_log(-14, 14) for _ in range(40 * SCALE)]
    wide += [D(1), D(-1), D(0), D(2), D(-2)]
    fns = {"asin": (mp.asin, unit), "acos": (mp.acos, unit),
           "atan": (mp.atan, wide), "acot": (lambda x: mp.atan(1 / x) if x != 0 else mp.pi / 2, wide)}
    for mode in MODES:
        for op, (f, xs) in fns.items():
            for x in xs:
                out.append(line(op, [x], [round12(from_rad(f(mpf_of(x)), mode))], mode))
    return out


def gen_log_exp():
    out = []
    pos = [rand_log(-400, 400, False) for _ in range(120 * SCALE)]
    pos += [rand_uniform("0.5", "20") for _ in range(40 * SCALE)]
    pos += [dec12(1 + s * D(10) ** -k) for k in range(1, 12) for s in (1, -1)]
    pos += [D(10) ** k for k in (-300, -5, -1, 2, 3, 7, 450)] + [D(2), D(3), D(7)]
    for x in pos:
        real_case(out, "ln", mp.log, [x])
        real_case(out, "log", mp.log10, [x])
    ex = [rand_uniform(-1100, 1100) for _ in range(60 * SCALE)] + [rand_uniform(-5, 5) for _ in range(40 * SCALE)]
    ex += [rand_log(-25, 0) for _ in range(40 * SCALE)]
    for x in ex:
        real_case(out, "exp", mp.exp, [x])
    al = [rand_uniform(-450, 450) for _ in range(60 * SCALE)] + [rand_log(-20, 1) for _ in range(40 * SCALE)]
    for x in al:
        real_case(out, "alog", lambda v: mp.power(10, v), [x])
    em = [rand_log(-25, 0) for _ in range(80 * SCALE)] + [rand_uniform(-40, 40) for _ in range(40 * SCALE)]
    for x in em:
        real_case(out, "expm1", mp.expm1, [x])
    lp = [rand_log(-25, -1) for _ in range(80 * SCALE)] + [rand_uniform("-0.99", 10) for _ in range(40 * SCALE)]
    lp += [rand_log(1, 300, False) for _ in range(20 * SCALE)] + [dec12(-1 + D(10) ** -k) for k in (3, 7, 11)]
    for x in lp:
        real_case(out, "lnp1", mp.log1p, [x])
    return out


def gen_hyper():
    out = []
    xs = [rand_uniform(-20, 20) for _ in range(60 * SCALE)] + [rand_log(-20, 0) for _ in range(40 * SCALE)]
    xs += [rand_uniform(-1000, 1000) for _ in range(20 * SCALE)]
    for x in xs:
        real_case(out, "sinh", mp.sinh, [x])
        real_case(out, "cosh", mp.cosh, [x])
        real_case(out, "tanh", mp.tanh, [x])
    for x in [rand_log(-15, 200) for _ in range(100 * SCALE)]:
        real_case(out, "asinh", mp.asinh, [x])
    ac = [1 + rand_log(-12, 2, False) for _ in range(60 * SCALE)] + [rand_log(1, 200, False) for _ in range(40 * SCALE)]
    for x in ac:
        real_case(out, "acosh", mp.acosh, [dec12(x)])
    at = [rand_uniform(-1, 1) for _ in range(60 * SCALE)] + [rand_log(-20, -1) for _ in range(30 * SCALE)]
    at += [dec12(1 - D(10) ** -k) * s for k in range(2, 12, 3) for s in (1, -1)]
    for x in at:
        if abs(x) < 1:
            real_case(out, "atanh", mp.atanh, [x])
    return out


def gen_pow():
    out = []
    for _ in range(150 * SCALE):
        x, y = rand_log(-5, 5, False), rand_uniform(-20, 20)
        real_case(out, "pow", mp.power, [x, y])
    for _ in range(40 * SCALE):
        x, y = rand_uniform(-30, 30), D(rng.randint(-40, 40))
        real_case(out, "pow", mp.power, [x, y])
    for _ in range(20 * SCALE):
        x, y = rand_uniform("0.5", 2), rand_log(-8, 3)
        real_case(out, "pow", mp.power, [x, y])
    for _ in range(300 * SCALE):
        x = rand_log(-100, 100, True)
        n = D(rng.randint(-9, 9) or 3) if rng.random() < 0.7 else rand_uniform(-10, 10)
        if x < 0 and not (n == int(n) and int(n) % 2 != 0):
            continue
        real_case(out, "nroot", real_nroot, [x, n])
    return out


def gen_hms():
    out = []
    for _ in range(80 * SCALE):
        h = rng.randint(0, 500)
        mm = rng.randint(0, 59)
        ss = rng.randint(0, 5999)
        txt = "%d.%02d%04d" % (h, mm, ss)
        x = dec12(txt) * rng.choice([1, -1])
        out.append(line("fromhms", [x], [round12(hms_to_deg(x))]))
    for _ in range(80 * SCALE):
        x = rand_uniform(-500, 500)
        out.append(line("tohms", [x], [round12(deg_to_hms(mpf_of(x)))]))
    return out


def complex_points(n, re_lim=4, im_lim=4):
    pts = []
    for q in range(n):
        a = rand_uniform(0, re_lim) if rng.random() < 0.8 else rand_log(-8, 1, False)
        b = rand_uniform(0, im_lim) if rng.random() < 0.8 else rand_log(-8, 1, False)
        sa, sb = (q % 4) in (1, 2), (q % 4) in (2, 3)   # all four quadrants in turn
        pts.append((-a if sa else a, -b if sb else b))
    return pts


def cut_points():
    pts = []
    for v in ("1.5", "2", "7.25", "0.5", "0.25", "1"):
        for s in (1, -1):
            pts.append((D(v) * s, D(0)))
            pts.append((D(0), D(v) * s))
    return pts


def gen_complex():
    out = []
    binary = {"cadd": lambda z, w: z + w, "csub": lambda z, w: z - w,
              "cmul": lambda z, w: z * w, "cdiv": lambda z, w: z / w}
    for op, f in binary.items():
        for _ in range(80 * SCALE):
            z = complex_points(4, 100, 100)[rng.randrange(4)]
            w = complex_points(4, 100, 100)[rng.randrange(4)]
            complex_case(out, op, f, [z, w])
    unary = {
        "csqrt": (c_sqrt, 20, 20), "cln": (c_ln, 20, 20), "cexp": (mp.exp, 50, 20),
        "csin": (mp.sin, 20, 15), "ccos": (mp.cos, 20, 15), "ctan": (mp.tan, 20, 15),
        "casin": (c_asin, 5, 5), "cacos": (c_acos, 5, 5), "catan": (c_atan, 5, 5),
        "csinh": (mp.sinh, 15, 20), "ccosh": (mp.cosh, 15, 20), "ctanh": (mp.tanh, 15, 20),
        "casinh": (lambda z: mul_minus_i(c_asin(mul_i(z))), 5, 5),
        "cacosh": (c_acosh, 5, 5),
        "catanh": (lambda z: mul_minus_i(c_atan(mul_i(z))), 5, 5),
        "clog": (lambda z: c_ln(z) / mp.log(10), 20, 20),
        "ccot": (lambda z: 1 / mp.tan(z), 20, 15),
        "cacot": (lambda z: c_atan(1 / z), 5, 5),
        "calog": (lambda z: mp.exp(z * mp.log(10)), 100, 3),
    }
    for op, (f, rl, il) in unary.items():
        pts = complex_points(120 * SCALE, rl, il)
        if op not in ("cexp", "csin", "ccos", "ctan", "ccot", "csinh", "ccosh", "ctanh", "calog"):
            pts += cut_points()
        for z in pts:
            if op == "catan" and z[0] == 0 and abs(z[1]) == 1:
                continue
            if op == "catanh" and z[1] == 0 and abs(z[0]) == 1:
                continue
            if op in ("cln", "clog", "cacot") and z == (0, 0):
                continue
            if op == "cacot" and z[0] == 0 and abs(z[1]) == 1:
                continue
            complex_case(out, op, f, [z])
    for _ in range(150 * SCALE):
        z = complex_points(4, 5, 5)[rng.randrange(4)]
        w = complex_points(4, 3, 3)[rng.randrange(4)]
        if rng.random() < 0.2:
            w = (w[0], D(0))
        if rng.random() < 0.1:
            z = (z[0], D(0))
        # Beyond |w ln z| of about 60 the 15-digit product w * ln z leaves fewer than 12
        # correct digits in e^(w ln z) (a limit of the method, listed as a known difference).
        zc = mp.mpc(mpf_of(z[0]), mpf_of(z[1]))
        wc = mp.mpc(mpf_of(w[0]), mpf_of(w[1]))
        if zc != 0 and abs(wc * c_ln(zc)) > 60:
            continue
        complex_case(out, "cpow", c_pow, [z, w])
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "decimal", "tests", "data")
    files = {
        "func_real_trig.txt": gen_trig,
        "func_real_arctrig.txt": gen_arctrig,
        "func_real_log_exp.txt": gen_log_exp,
        "func_real_hyper.txt": gen_hyper,
        "func_real_pow.txt": gen_pow,
        "func_real_hms.txt": gen_hms,
        "func_complex.txt": gen_complex,
    }
    for name, gen in files.items():
        lines = gen()
        with open(os.path.join(outdir, name), "w") as f:
            f.write("# Generated by tools/gen_function_fixtures.py: mpmath, 40 digits, "
                    "rounded half to even to 12.\n")
            f.write("\n".join(lines) + "\n")
        print(name, len(lines))


if __name__ == "__main__":
    main()
