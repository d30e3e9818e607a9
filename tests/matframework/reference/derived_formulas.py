#!/usr/bin/env python3
"""Reference values of the material framework's derived-parameter formulas.

Written from the formulas as the material documentation states them, not from
the C++ code, so that the C++ tests compare the code against an independent
calculation. Each row of the table is one case: a formula's name, its inputs
and its outputs, tab-separated, numbers in repr form (round-trip exact).

    derived_formulas.py            print the table
    derived_formulas.py --check F  compare the table with file F (exit 1 on a difference)

Later derived parameters add their formulas and cases here.
"""
import math
import sys

TWO_PI = 2.0 * math.pi
ZERO = 1e-12


def rayleigh(xi1_percent, xi2_percent, f1, f2):
    """Rayleigh alpha and beta from two targets: damping ratios in percent at frequencies in Hz."""
    xi1, xi2 = xi1_percent * 0.01, xi2_percent * 0.01
    w1, w2 = TWO_PI * f1, TWO_PI * f2
    if abs(f1 - f2) <= ZERO and abs(xi1 - xi2) <= ZERO:
        # Equal targets: alpha = xi * omega, beta = xi / omega.
        return xi1 * w1, (0.0 if abs(w1) <= ZERO else xi1 / w1)
    d = w1 * w1 - w2 * w2
    if abs(d) <= ZERO:
        return 0.0, 0.0
    alpha = 2.0 * w1 * w2 * (w1 * xi2 - w2 * xi1) / d
    beta = 2.0 * (w1 * xi1 - w2 * xi2) / d
    return alpha, beta


def target_damping(alpha, beta, f):
    """The damping ratio in percent that alpha and beta give at f Hz."""
    if abs(f) <= ZERO:
        return 0.0
    return (alpha / (4.0 * math.pi * f) + beta * math.pi * f) * 100.0


def textbook_ratio(alpha, beta, f):
    """xi(omega) = alpha / (2 omega) + beta omega / 2, as a fraction."""
    w = TWO_PI * f
    return alpha / (2.0 * w) + beta * w / 2.0


RAYLEIGH_CASES = [
    # xi1 %, xi2 %, f1 Hz, f2 Hz
    (5.0, 5.0, 1.0, 1.0),    # equal targets
    (2.0, 5.0, 1.0, 5.0),    # the general case
    (5.0, 5.0, 1.0, 5.0),    # equal ratios at different frequencies: the general formulas
    (2.0, 5.0, 3.0, 3.0),    # equal frequencies, different ratios: d = 0
    (1.0, 3.0, 0.5, 12.5),
    (0.0, 0.0, 2.0, 2.0),
    (4.0, 4.0, 0.0, 0.0),    # zero frequency: omega 0
]

DAMPING_AT_CASES = [
    # alpha, beta, f Hz
    (0.3, 0.002, 1.0),
    (0.3, 0.002, 0.0),
    (0.0, 0.01, 4.0),
]


# ---- soils: stiffness, unit weights, undrained parameters, K0 (SI units,
# angles in degrees, saturation in percent). Where a textbook form exists it is
# used in place of the form the documentation gives, so that both are checked.

def bulk_modulus(g, nu):
    """K of the shear modulus and Poisson's ratio."""
    return 2.0 * g * (1.0 + nu) / (3.0 * (1.0 - 2.0 * nu))


def soil_stiffness(g, nu, nu_new):
    """E, the oedometer modulus K + 4G/3, and G after a new nu at the same E."""
    e = 2.0 * g * (1.0 + nu)
    eoed = bulk_modulus(g, nu) + 4.0 * g / 3.0
    return e, eoed, e / (2.0 * (1.0 + nu_new))


def soil_waves(g, nu, gravity, gamma):
    """Wave velocities sqrt(G / rho) and sqrt((K + 4G/3) / rho) with rho = gamma / g."""
    rho = gamma / gravity
    return math.sqrt(g / rho), math.sqrt((bulk_modulus(g, nu) + 4.0 * g / 3.0) / rho)


def soil_unit_weights(e, rho_s, rho_f, saturation, gravity):
    """n, gamma_sat and gamma_unsat from the void ratio (masses per unit of solids volume)."""
    n = e / (1.0 + e)
    gamma_sat = gravity * (rho_s + e * rho_f) / (1.0 + e)
    gamma_unsat = gravity * (rho_s + saturation / 100.0 * e * rho_f) / (1.0 + e)
    return n, gamma_sat, gamma_unsat


def relative_density(e_min, e_max, e):
    return 0.0 if abs(e_max - e_min) <= ZERO else 100.0 * (e_max - e) / (e_max - e_min)


def poisson_of(k, g):
    return (3.0 * k - 2.0 * g) / (2.0 * (3.0 * k + g))


def nu_u_of_skempton(g, nu, alpha, b):
    """nu_u of the undrained bulk modulus K' / (1 - alpha B)."""
    return poisson_of(bulk_modulus(g, nu) / (1.0 - alpha * b), g)


def skempton_of_nu_u(nu, alpha, nu_u):
    """B back from nu_u, solving nu_u(B) = nu_u by bisection."""
    lo, hi = 0.0, 1.0 / alpha
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if nu_u_of_skempton(1.0, nu, alpha, mid) < nu_u:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def skempton_biot(g, nu, n, kw, alpha):
    """B = alpha / (alpha + n (K'/Kw + alpha - 1))."""
    return alpha / (alpha + n * (bulk_modulus(g, nu) / kw + alpha - 1.0))


def kwn_of(g, nu, nu_u):
    """Kw / n: the undrained minus the drained bulk modulus."""
    return bulk_modulus(g, nu_u) - bulk_modulus(g, nu)


def k0_of_phi(phi, ocr, enhanced):
    s = math.sin(math.radians(phi))
    if abs(s) <= ZERO:
        return 0.5
    return (1.0 - s) * ocr ** s if enhanced else 1.0 - s


def k0_overconsolidated(k0nc, nu_ur, ocr):
    return k0nc * ocr - (ocr - 1.0) * nu_ur / (1.0 - nu_ur)


def csl_slope(phi):
    s = math.sin(math.radians(phi))
    return 6.0 * s / (3.0 - s)


def k0nc_of_csl(m):
    return (6.0 - 2.0 * m) / (m + 6.0)


def cubic_real_roots(a, b, c, d):
    """The real roots of a x^3 + b x^2 + c x + d, by Cardano's formula in complex numbers."""
    import cmath
    p = (3.0 * a * c - b * b) / (3.0 * a * a)
    q = (2.0 * b ** 3 - 9.0 * a * b * c + 27.0 * a * a * d) / (27.0 * a ** 3)
    disc = cmath.sqrt((q / 2.0) ** 2 + (p / 3.0) ** 3)
    u = (-q / 2.0 + disc) ** (1.0 / 3.0)
    if abs(u) < 1e-300:
        u = (-q / 2.0 - disc) ** (1.0 / 3.0)
    omega = complex(-0.5, math.sqrt(3.0) / 2.0)
    roots = []
    for k in range(3):
        uk = u * omega ** k
        t = uk - p / (3.0 * uk) if abs(uk) > 1e-300 else 0.0
        roots.append(t - b / (3.0 * a))
    return sorted(r.real for r in roots if abs(r.imag) <= 1e-7 * max(1.0, abs(r.real)))


def k0nc_cam_clay(m, nu, ratio):
    """K0nc of the Modified Cam-Clay model: the root at or below 1 of the documented cubic."""
    big_a = m * m / 9.0 * (1.0 - 2.0 * nu) * ratio
    big_b = -m * m / 9.0 * (1.0 + nu) - (1.0 - 2.0 * nu) * (ratio - 1.0)
    big_c = (2.0 * nu - 1.0) * ratio
    big_d = 1.0 + nu
    a = 8 * big_a - 4 * big_b + 2 * big_c - big_d
    b = 12 * big_a - 3 * big_c + 3 * big_d
    c = 6 * big_a + 3 * big_b - 3 * big_d
    d = big_a + big_b + big_c + big_d
    roots = cubic_real_roots(a, b, c, d)
    if len(roots) == 1:
        return roots[0]
    usable = [r for r in roots if r <= 1.0]
    return max(usable) if usable else float("nan")


def gref_cam_clay(nu, kappa, e):
    """3 p (1 - 2 nu) (1 + e) / (2 (1 + nu) kappa) at p = 100 kPa."""
    return 3.0 * 100000.0 * (1.0 - 2.0 * nu) * (1.0 + e) / (2.0 * (1.0 + nu) * kappa)


def kref_cam_clay(kappa, e):
    """(1 + e) p / kappa at p = 100 kPa."""
    return (1.0 + e) * 100000.0 / kappa


def ngi_adp(gur_sua, sua_ref, gamma_fc, gamma_fe):
    """NGI-ADP: G_ref = (G_ur/s_u^A) s_u^A_ref, and the triaxial failure strains 2/3 of the shear
    strains at failure in compression and extension (engineering shear strain 3/2 of the axial one
    in undrained triaxial loading)."""
    return gur_sua * sua_ref, 2.0 / 3.0 * gamma_fc, 2.0 / 3.0 * gamma_fe


def gref_soft_soil(p_ref, nu, kappa_star):
    return 0.0 if abs(kappa_star) <= ZERO else 3.0 * (1.0 - 2.0 * nu) * p_ref / (2.0 * (1.0 + nu) * kappa_star)


def soft_soil_csl(k0, nu, r):
    """M of the Soft Soil model: the critical state slope that makes a normally consolidated
    oedometric path end at K0nc, from K0nc, nu_ur and r = lambda*/kappa* (0 where none exists)."""
    d = (1.0 + 2.0 * k0) * (1.0 - 2.0 * nu) * r - (1.0 - k0) * (1.0 + nu)
    if abs(d) <= ZERO:
        return 0.0
    c = ((1.0 - k0) / (1.0 + 2.0 * k0)) ** 2 + (1.0 - k0) * (1.0 - 2.0 * nu) * (r - 1.0) / d
    return 0.0 if c < 0.0 else 3.0 * math.sqrt(c)


def nu_ubc(k, g):
    return min(0.45, max(0.0, 0.0 if abs(3.0 * k + g) <= ZERO else poisson_of(k, g)))


def modified_indices(cc, cs, c_alpha, e):
    """lambda*, kappa* and mu* of the one-dimensional compression relations: the slopes of
    volumetric strain over ln p' (eps_v = de / (1 + e)), de = Cc dlog10(p'); kappa* of the
    unloading line, whose Cs is taken as half the slope."""
    ln10 = math.log(10.0)
    return cc / ln10 / (1.0 + e), 2.0 * cs / ln10 / (1.0 + e), c_alpha / ln10 / (1.0 + e)


def specific_surface_area(clay, silt, sand):
    """SSA = 3.89 dg^-0.905, dg the geometric mean of 0.001, 0.026 and 1.025 weighted by the fractions."""
    dg = 0.001 ** (clay / 100.0) * 0.026 ** (silt / 100.0) * 1.025 ** (sand / 100.0)
    return 3.89 * dg ** -0.905


SSA_CASES = [(100.0, 0.0, 0.0), (0.0, 0.0, 100.0), (20.0, 30.0, 50.0), (0.0, 100.0, 0.0), (4.0, 4.0, 92.0),
             (10.0, 13.0, 77.0)]


def residual_saturation(theta_r, theta_s):
    """S_res of a data set: its residual over its saturated water content."""
    return theta_r / theta_s


def grain_size_permeability(n, clay, silt, sand):
    """The saturated permeability (m/s) of porosity n and fractions in percent, with its exponent b.

    The mean and spread of the log grain diameter over 0.001, 0.026 and 1.025 mm (the
    coefficients as the documentation rounds them), b = dg^-0.5 + 0.2 sigma_g and
    k = 4e-5 (0.5 / (1 - n))^(1.3 b) exp(-6.88 c - 3.63 s - 0.025).
    """
    c, s, a = clay * 0.01, silt * 0.01, sand * 0.01
    mean = -6.9077553 * c - 3.6496587 * s + 0.0246926 * a
    spread = math.exp(math.sqrt(max(0.0, 47.71708328467809 * c + 13.320008626485688 * s
                                    + 0.00060972449476 * a - mean * mean)))
    b = math.exp(mean) ** -0.5 + 0.2 * spread
    return b, 4e-5 * (0.5 / (1.0 - n)) ** (1.3 * b) * math.exp(-6.88 * c - 3.63 * s - 0.025)


# theta_r, theta_s of data sets: Standard Coarse, and two others
RESIDUAL_SATURATION_CASES = [(0.025, 0.403), (0.01, 0.366), (0.1, 0.5)]
# n, clay %, silt %, sand %
GRAIN_SIZE_CASES = [(0.4, 10.0, 13.0, 77.0), (0.3, 0.0, 0.0, 100.0), (0.5, 100.0, 0.0, 0.0),
                    (0.25, 20.0, 30.0, 50.0), (0.0, 4.0, 4.0, 92.0)]
SOIL_INDEX_CASES = [(0.23026, 0.046052, 0.01, 1.0), (0.5, 0.05, 0.02, 0.8), (0.1, 0.02, 0.0, 2.5)]
SOIL_STIFFNESS_CASES = [(1000.0, 0.25, 0.4), (1.0e7, 0.3, 0.2), (5.0e6, 0.0, 0.49), (2.0e4, -0.5, 0.1)]
SOIL_WAVE_CASES = [(1.0e7, 0.25, 9.81, 20000.0), (5.0e7, 0.3, 9.81, 18000.0), (2.0e6, 0.45, 10.0, 16000.0)]
SOIL_UNIT_WEIGHT_CASES = [(2.0 / 3.0, 2650.0, 1000.0, 50.0, 9.81), (0.5, 2700.0, 1000.0, 100.0, 9.81),
                          (1.2, 2600.0, 1030.0, 0.0, 10.0)]
RELATIVE_DENSITY_CASES = [(0.4, 0.9, 0.6), (0.4, 0.9, 0.9), (0.5, 0.5, 0.6)]
SKEMPTON_CASES = [(1.0e7, 0.2, 1.0, 0.98), (5.0e6, 0.3, 0.9, 0.5), (2.0e6, 0.0, 1.0, 0.0)]
NU_U_CASES = [(0.2, 1.0, 0.495), (0.3, 1.0, 0.45), (0.25, 0.8, 0.4)]
BIOT_CASES = [(1.0e7, 0.2, 0.4, 2.2e9, 1.0), (5.0e6, 0.3, 0.3, 1.0e8, 0.9)]
K0_PHI_CASES = [(30.0, 1.0), (30.0, 4.0), (25.0, 2.0), (0.0, 3.0), (40.0, 1.5)]
K0_OCR_CASES = [(0.5, 0.2, 2.0), (0.6, 0.15, 1.0), (0.45, 0.25, 3.5)]
CSL_CASES = [30.0, 25.0, 35.0, 20.0]
K0NC_CSL_CASES = [1.5, 1.2, 0.8]
CAM_CLAY_CASES = [(1.0, 0.2, 1.5), (1.2, 0.2, 5.0), (1.4, 0.25, 8.0), (0.9, 0.3, 3.0)]
GREF_CASES = [(0.2, 0.02, 1.0), (0.25, 0.05, 0.8)]
NGI_ADP_CASES = [(500.0, 20000.0, 3.0, 0.2), (1000.0, 35000.0, 0.1, 1.5), (250.0, 0.0, 75.0, 150.0)]
KREF_CAM_CLAY_CASES = [(0.02, 1.0), (0.05, 0.8), (0.01, 1.5)]
GREF_SOFT_CASES = [(100000.0, 0.15, 0.01), (100000.0, 0.2, 0.0), (50000.0, 0.3, 0.02)]
NU_UBC_CASES = [(0.0, 0.0), (1.0, 0.0), (500.0, 300.0), (300.0, 400.0)]


# ---- beam sections: type (0 solid circle, 1 tube, 2 rectangle, 3 square), D, t, H, W ->
# A, I2, I3, W2, W3 (section moduli as I over the distance to the outer fibre),
# then the equivalent rectangle H2eq, H3eq, Aeq, W2eq, W3eq.

def beam_section(kind, d, t, h, w):
    if kind == 0:
        a, i2 = math.pi * d * d / 4.0, math.pi * d ** 4 / 64.0
        i3, w2 = i2, i2 / (d / 2.0)
        w3 = w2
    elif kind == 1:
        di = d - 2.0 * t
        a, i2 = math.pi * (d * d - di * di) / 4.0, math.pi * (d ** 4 - di ** 4) / 64.0
        i3, w2 = i2, i2 / (d / 2.0)
        w3 = w2
    elif kind == 2:
        a, i2, i3 = w * h, h * w ** 3 / 12.0, w * h ** 3 / 12.0
        w2, w3 = i2 / (w / 2.0), i3 / (h / 2.0)
    else:
        a, i2 = w * w, w ** 4 / 12.0
        i3, w2 = i2, i2 / (w / 2.0)
        w3 = w2
    h2, h3 = math.sqrt(12.0 * i3 / a), math.sqrt(12.0 * i2 / a)
    aeq = h2 * h3
    return a, i2, i3, w2, w3, h2, h3, aeq, math.sqrt(3.0) / 6.0 * aeq * h3, math.sqrt(3.0) / 6.0 * aeq * h2


BEAM_CASES = [(0, 0.5, 0.0, 0.0, 0.0), (1, 0.5, 0.05, 0.0, 0.0), (1, 0.5, 0.25, 0.0, 0.0), (2, 0.0, 0.0, 0.6, 0.3),
              (3, 0.0, 0.0, 9.0, 0.4), (2, 0.0, 0.0, 0.25, 1.2)]



# ---- elastoplastic beams: section as above, yield stress, critical direction (2 or 3) ->
# the equivalent yield stress (the first-yield moment W sigma_y of the real section carried
# by the equivalent rectangle in the critical direction), and the plastic axial force and
# moments of the equivalent rectangle at that stress.

def beam_plastic(kind, d, t, h, w, sigma_y, direction):
    _, _, _, w2, w3, _, _, aeq, w2eq, w3eq = beam_section(kind, d, t, h, w)
    w_real, w_eq = (w2, w2eq) if direction == 2 else (w3, w3eq)
    s = w_real * sigma_y / w_eq if w_eq > 0 else 0.0
    return s, aeq * s, w2eq * s, w3eq * s


PLASTIC_CASES = [(2, 0.0, 0.0, 0.6, 0.3, 1.0, 2), (2, 0.0, 0.0, 0.6, 0.3, 1.0, 3), (0, 0.5, 0.0, 0.0, 0.0, 2.5e8, 2),
                 (1, 0.5, 0.05, 0.0, 0.0, 2.5e8, 3), (3, 0.0, 0.0, 0.0, 0.4, 3e7, 2), (2, 0.0, 0.0, 0.25, 1.2, 2e8, 3)]


# ---- cables: type (0 solid circle, 1 tube), D, t -> the area of the annulus between D and
# D - 2t (of the full circle for the solid type) and the perimeter of the circumscribing circle.

def cable(kind, d, t):
    inner = 0.0 if kind == 0 else d - 2.0 * t
    return math.pi / 4.0 * (d * d - inner * inner), math.pi * d


CABLE_CASES = [(0, 0.1, 0.0), (1, 0.1, 0.01), (1, 0.1, 0.05), (1, 0.1, 0.0), (0, 0.032, 0.0)]


# ---- embedded beams: the default interface stiffness factor F (L_spacing / D)^-0.75 of
# the section size D (diameter, square width, or sqrt(12 I / A)) and spacing; 0 for a zero
# D or spacing. Cases: D, L_spacing -> axial and lateral (F 2.5), base (F 25).

def stiffness_factor(base, d, spacing):
    if d == 0.0 or spacing == 0.0:
        return 0.0
    return base * (d / spacing) ** 0.75


STIFFNESS_FACTOR_CASES = [(0.5, 2.0), (0.25, 2.0), (1.2, 3.0), (0.5, 0.0), (0.0, 2.0), (0.3, 0.3)]


# ---- N-epsilon diagrams: the slope of the first segment of (eps, N) rows; 0 for equal strains.

def first_slope(e0, n0, e1, n1):
    return 0.0 if abs(e1 - e0) <= ZERO else (n1 - n0) / (e1 - e0)


SLOPE_CASES = [(0.0, 0.0, 1.0, 1000.0), (0.0, 0.0, 0.02, 40.0), (0.01, 5.0, 0.03, 45.0), (0.01, 0.0, 0.01, 5.0)]

# ---- plates in 2D: axial stiffness EA, bending stiffness EI, Poisson's ratio ->
# the thickness of the solid rectangle with both stiffnesses, d = sqrt(12 EI / EA),
# its Young's modulus E = EA / d and the isotropic shear modulus E / (2 (1 + nu)).

def plate_2d(ea, ei, nu):
    d = math.sqrt(12.0 * ei / ea)
    e = ea / d
    return d, e, e / (2.0 * (1.0 + nu))


PLATE_CASES = [(1.2e7, 1.0e5, 0.3), (5.0e6, 8.5e3, 0.15), (2.0e5, 1.0e2, 0.0)]


LN10 = 2.302585092994046


def hs_alternatives(e, p, nu, k, cc, cs):
    """Hardening Soil moduli from the compression and swelling indices (one-dimensional
    compression and swelling at the reference stress): E_oed, E_50 = 1.25 E_oed, E_ur."""
    eoed = LN10 * (1.0 + e) * p / cc
    eur = LN10 * (1.0 + e) * (1.0 + nu) * (1.0 - 2.0 * nu) * p / ((1.0 - nu) * cs * k)
    return 1.25 * eoed, eoed, eur


def hs_indices(e, p, nu, k, eoed, eur):
    """The indices back from the moduli: Cc from E_oed, Cs from E_ur."""
    cc = LN10 * (1.0 + e) * p / eoed
    cs = LN10 * (1.0 + e) * (1.0 + nu) * (1.0 - 2.0 * nu) * p / ((1.0 - nu) * eur * k)
    return cc, cs


def hoek_brown(gsi, d, mi, sig_ci):
    """The generalised criterion's rock-mass constants and strengths: m_b, s, a, sigma_t, sigma_c."""
    mb = mi * math.exp((gsi - 100.0) / (28.0 - 14.0 * d))
    s = math.exp((gsi - 100.0) / (9.0 - 3.0 * d))
    a = 0.5 + (math.exp(-gsi / 15.0) - math.exp(-20.0 / 3.0)) / 6.0
    sigma_t = 0.0 if abs(mb) <= ZERO else s * abs(sig_ci) / mb
    sigma_c = -abs(sig_ci) * s ** a
    return mb, s, a, sigma_t, sigma_c


# K0nc, nu_ur, lambda*/kappa*: the worked example, equal indices, d zero, c below zero.
SOFT_SOIL_CSL_CASES = [
    (0.5, 0.15, 5.0),
    (0.5, 0.2, 1.0),
    (0.3, 0.2, 1.0),
    (0.6, 0.2, 8.0),
    (0.5, 0.25, 0.625),
    (0.5, 0.15, 0.5),
]

HS_ALTERNATIVE_CASES = [
    # e, p_ref, nu_ur, K0nc, Cc, Cs
    (0.5, 100000.0, 0.2, 0.5, 0.05, 0.01),
    (1.2, 50000.0, 0.25, 0.4226182617406994, 0.3, 0.04),
]

HS_INDEX_CASES = [
    # e, p_ref, nu_ur, K0nc, E_oed, E_ur
    (0.5, 100000.0, 0.2, 0.5, 40000.0, 120000.0),
    (0.8, 200000.0, 0.3, 0.6, 25000.0, 90000.0),
]

HOEK_BROWN_CASES = [
    # GSI, D, m_i, |sigma_ci|
    (100.0, 0.0, 10.0, 1e7),
    (50.0, 0.5, 10.0, 1e7),
    (50.0, 0.5, 0.0, 1e7),
    (25.0, 1.0, 17.0, 5e7),
]


def soil_rows():
    for e, p, nu, k, cc, cs in HS_ALTERNATIVE_CASES:
        yield ["hs_alternatives", e, p, nu, k, cc, cs, *hs_alternatives(e, p, nu, k, cc, cs)]
    for e, p, nu, k, eoed, eur in HS_INDEX_CASES:
        yield ["hs_indices", e, p, nu, k, eoed, eur, *hs_indices(e, p, nu, k, eoed, eur)]
    for gsi, d, mi, sig_ci in HOEK_BROWN_CASES:
        yield ["hoek_brown", gsi, d, mi, sig_ci, *hoek_brown(gsi, d, mi, sig_ci)]
    for g, nu, nu_new in SOIL_STIFFNESS_CASES:
        yield ["soil_stiffness", g, nu, nu_new, *soil_stiffness(g, nu, nu_new)]
    for g, nu, gravity, gamma in SOIL_WAVE_CASES:
        yield ["soil_waves", g, nu, gravity, gamma, *soil_waves(g, nu, gravity, gamma)]
    for e, rho_s, rho_f, sat, gravity in SOIL_UNIT_WEIGHT_CASES:
        yield ["soil_unit_weights", e, rho_s, rho_f, sat, gravity, *soil_unit_weights(e, rho_s, rho_f, sat, gravity)]
    for cc, cs, c_alpha, e in SOIL_INDEX_CASES:
        yield ["modified_indices", cc, cs, c_alpha, e, *modified_indices(cc, cs, c_alpha, e)]
    for clay, silt, sand in SSA_CASES:
        yield ["specific_surface_area", clay, silt, sand, specific_surface_area(clay, silt, sand)]
    for theta_r, theta_s in RESIDUAL_SATURATION_CASES:
        yield ["residual_saturation", theta_r, theta_s, residual_saturation(theta_r, theta_s)]
    for n, clay, silt, sand in GRAIN_SIZE_CASES:
        yield ["grain_size_permeability", n, clay, silt, sand, *grain_size_permeability(n, clay, silt, sand)]
    for e_min, e_max, e in RELATIVE_DENSITY_CASES:
        yield ["relative_density", e_min, e_max, e, relative_density(e_min, e_max, e)]
    for g, nu, alpha, b in SKEMPTON_CASES:
        yield ["nu_u_of_skempton", g, nu, alpha, b, nu_u_of_skempton(g, nu, alpha, b)]
    for nu, alpha, nu_u in NU_U_CASES:
        yield ["skempton_of_nu_u", nu, alpha, nu_u, skempton_of_nu_u(nu, alpha, nu_u), kwn_of(1.0, nu, nu_u)]
    for g, nu, n, kw, alpha in BIOT_CASES:
        yield ["skempton_biot", g, nu, n, kw, alpha, skempton_biot(g, nu, n, kw, alpha)]
    for phi, ocr in K0_PHI_CASES:
        yield ["k0_of_phi", phi, ocr, k0_of_phi(phi, ocr, False), k0_of_phi(phi, ocr, True)]
    for k0nc, nu_ur, ocr in K0_OCR_CASES:
        yield ["k0_overconsolidated", k0nc, nu_ur, ocr, k0_overconsolidated(k0nc, nu_ur, ocr)]
    for phi in CSL_CASES:
        yield ["csl_slope", phi, csl_slope(phi)]
    for m in K0NC_CSL_CASES:
        yield ["k0nc_of_csl", m, k0nc_of_csl(m)]
    for m, nu, ratio in CAM_CLAY_CASES:
        yield ["k0nc_cam_clay", m, nu, ratio, k0nc_cam_clay(m, nu, ratio)]
    for nu, kappa, e in GREF_CASES:
        yield ["gref_cam_clay", nu, kappa, e, gref_cam_clay(nu, kappa, e)]
    for gur_sua, sua_ref, gamma_fc, gamma_fe in NGI_ADP_CASES:
        yield ["ngi_adp", gur_sua, sua_ref, gamma_fc, gamma_fe, *ngi_adp(gur_sua, sua_ref, gamma_fc, gamma_fe)]
    for kappa, e in KREF_CAM_CLAY_CASES:
        yield ["kref_cam_clay", kappa, e, kref_cam_clay(kappa, e)]
    for p_ref, nu, kappa_star in GREF_SOFT_CASES:
        yield ["gref_soft_soil", p_ref, nu, kappa_star, gref_soft_soil(p_ref, nu, kappa_star)]
    for k, g in NU_UBC_CASES:
        yield ["nu_ubc", k, g, nu_ubc(k, g)]
    for k0, nu, r in SOFT_SOIL_CSL_CASES:
        yield ["soft_soil_csl", k0, nu, r, soft_soil_csl(k0, nu, r)]


def rows():
    for xi1, xi2, f1, f2 in RAYLEIGH_CASES:
        alpha, beta = rayleigh(xi1, xi2, f1, f2)
        yield ["rayleigh", xi1, xi2, f1, f2, alpha, beta, target_damping(alpha, beta, f1),
               target_damping(alpha, beta, f2)]
    for alpha, beta, f in DAMPING_AT_CASES:
        textbook = textbook_ratio(alpha, beta, f) * 100.0 if f > 0 else 0.0
        yield ["target_damping", alpha, beta, f, target_damping(alpha, beta, f), textbook]
    yield from soil_rows()
    for kind, d, t, h, w in BEAM_CASES:
        yield ["beam_section", kind, d, t, h, w, *beam_section(kind, d, t, h, w)]
    for kind, d, t, h, w, sigma_y, direction in PLASTIC_CASES:
        yield ["beam_plastic", kind, d, t, h, w, sigma_y, direction, *beam_plastic(kind, d, t, h, w, sigma_y, direction)]
    for kind, d, t in CABLE_CASES:
        yield ["cable", kind, d, t, *cable(kind, d, t)]
    for d, spacing in STIFFNESS_FACTOR_CASES:
        yield ["stiffness_factor", d, spacing, stiffness_factor(2.5, d, spacing), stiffness_factor(25.0, d, spacing)]
    for e0, n0, e1, n1 in SLOPE_CASES:
        yield ["n_eps_slope", e0, n0, e1, n1, first_slope(e0, n0, e1, n1)]
    for ea, ei, nu in PLATE_CASES:
        yield ["plate_2d", ea, ei, nu, *plate_2d(ea, ei, nu)]


def table():
    lines = ["# formula\tinputs...\toutputs... (generated by derived_formulas.py; do not edit)"]
    for row in rows():
        lines.append("\t".join([row[0]] + [repr(float(v)) for v in row[1:]]))
    return "\n".join(lines) + "\n"


def main(argv):
    text = table()
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as stored:
            if stored.read() != text:
                sys.stderr.write("derived_formulas: %s differs from the script's output\n" % argv[2])
                return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
