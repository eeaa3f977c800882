"""A stage's ground from its terrain recipe: seeded relief, a bowl of hills, flat pads and
roads cut level along their points. heights() gives the grid the Terrain component stores
(row-major [z][x], 0..1 of the height); Ground.height() samples it as the engine does
(bilinear), so what the builder stands on the ground stands on it in the game too.
"""
import math


def hash01(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def _smooth(t):
    return t * t * (3 - 2 * t)


def _axis(coords, freq):
    """Lattice cell and smoothed fraction of each coordinate at one cell per 1/freq units."""
    out = []
    for c in coords:
        v = c * freq
        i = math.floor(v)
        out.append((i, _smooth(v - i)))
    return out


def relief_grid(xs, zs, recipe):
    """Rolling ground over the grid of xs by zs: octaves of smooth value noise, each half the
    size and height of the last, 0..height. Rows follow zs."""
    rows = [[0.0] * len(xs) for _ in zs]
    octaves = recipe.get("octaves", 3)
    weight = sum(0.5 ** octave for octave in range(octaves))  # the amplitudes: exact halves
    scale = recipe["height"] / weight
    amp, freq = 1.0, 1.0 / recipe["scale"]
    for octave in range(octaves):
        seed = recipe["seed"] + octave * 101
        ax, az = _axis(xs, freq), _axis(zs, freq)
        i0, k0 = ax[0][0], az[0][0]
        lattice = [[hash01(i, k, seed) for i in range(i0, ax[-1][0] + 2)] for k in range(k0, az[-1][0] + 2)]
        cells = [i - i0 for i, _ in ax]
        fxs = [fx for _, fx in ax]
        # Each lattice row drawn along x once, at every column; a grid row blends two of them.
        along_x = [[a + (b - a) * fx for a, b, fx in zip(map(line.__getitem__, cells),
                                                          map(line.__getitem__, [i + 1 for i in cells]), fxs)]
                   for line in lattice]
        last = scale if octave == octaves - 1 else 1.0  # the sum brought to 0..height as it is finished
        for j, (k, fz) in enumerate(az):
            rows[j] = [(v + amp * (near + (far - near) * fz)) * last
                       for v, near, far in zip(rows[j], along_x[k - k0], along_x[k - k0 + 1])]
        amp *= 0.5
        freq *= 2
    return rows


def bowl_rows(xs, zs, recipe):
    """Hills rising from the edge of an ellipse over `edge` units to `height` (a valley, a basin),
    before their peaks and saddles: the grid's rows at zs."""
    cx, cz = recipe["centre"]
    rx, rz = recipe["radii"]
    k = (rx + rz) / 2 / recipe["edge"]
    top = recipe["height"]
    sqrt = math.sqrt
    across = [((x - cx) / rx) ** 2 for x in xs]
    return [[top * t * t * (3 - 2 * t)
             for dx2 in across for u in ((sqrt(dx2 + dz2) - 1) * k,)
             for t in (0.0 if u < 0 else 1.0 if u > 1 else u,)]
            for z in zs for dz2 in (((z - cz) / rz) ** 2,)]


class Ground:
    def __init__(self, recipe, roads):
        self.size = recipe["size"]            # [x, z] extent in units
        self.top = recipe["height"]            # units at a sample of 1
        self.corner = recipe["corner"]         # world [x, z] of sample (0, 0)
        self.n = recipe["resolution"]
        self.cell = [self.size[0] / (self.n - 1), self.size[1] / (self.n - 1)]
        xs = [self.corner[0] + i * self.cell[0] for i in range(self.n)]
        zs = [self.corner[1] + j * self.cell[1] for j in range(self.n)]
        self.grid = (relief_grid(xs, zs, recipe["relief"]) if "relief" in recipe
                     else [[0.0] * self.n for _ in zs])
        if "bowl" in recipe:
            b = recipe["bowl"]
            # Peaks and saddles along the rim: its height varies from 0.4 to 1.6 times `height`.
            rough = relief_grid(xs, zs, {"seed": b.get("seed", 0) + 7, "height": 1.2, "scale": b["edge"] * 1.5,
                                         "octaves": 2})
            self.grid = [[h + rise * (0.4 + r) for h, rise, r in zip(row, rise_row, rough_row)]
                         for row, rise_row, rough_row in zip(self.grid, bowl_rows(xs, zs, b), rough)]
        for pad in recipe.get("pads", []):
            self._flatten_pad(pad)
        self._cut_roads(roads)
        # What the scene stores and the engine samples: clamped, rounded fractions.
        top = self.top
        self.grid = [[(round(v, 4) if v < 1.0 else 1.0) if v > 0.0 else 0.0 for h in row for v in (h / top,)]
                     for row in self.grid]

    def _world(self, i, j):
        return self.corner[0] + i * self.cell[0], self.corner[1] + j * self.cell[1]

    def inside(self, x, z):
        return (self.corner[0] <= x <= self.corner[0] + self.size[0]
                and self.corner[1] <= z <= self.corner[1] + self.size[1])

    def _raw_height(self, x, z):
        """Bilinear over the grid as it stands (units), edges clamped, as the engine samples."""
        gx = max(0.0, min(self.n - 1.0, (x - self.corner[0]) / self.size[0] * (self.n - 1)))
        gz = max(0.0, min(self.n - 1.0, (z - self.corner[1]) / self.size[1] * (self.n - 1)))
        i, j = min(int(gx), self.n - 2), min(int(gz), self.n - 2)
        fx, fz = gx - i, gz - j
        g = self.grid
        near = g[j][i] + (g[j][i + 1] - g[j][i]) * fx
        far = g[j + 1][i] + (g[j + 1][i + 1] - g[j + 1][i]) * fx
        return near + (far - near) * fz

    def height(self, x, z):
        """Ground height in world units at a world point (after the build)."""
        return round(self._raw_height(x, z) * self.top, 3)

    def _span(self, x0, z0, x1, z1, margin):
        """The first and last sample along x and along z within `margin` of a box's corners."""
        i0 = max(0, math.floor((min(x0, x1) - margin - self.corner[0]) / self.cell[0]))
        i1 = min(self.n - 1, math.ceil((max(x0, x1) + margin - self.corner[0]) / self.cell[0]))
        j0 = max(0, math.floor((min(z0, z1) - margin - self.corner[1]) / self.cell[1]))
        j1 = min(self.n - 1, math.ceil((max(z0, z1) + margin - self.corner[1]) / self.cell[1]))
        return (i0, i1), (j0, j1)

    def _samples_near(self, x0, z0, x1, z1, margin):
        (i0, i1), (j0, j1) = self._span(x0, z0, x1, z1, margin)
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                yield i, j, self._world(i, j)

    def _blend(self, i, j, target, d, flat, fade):
        w = 1.0 if d <= flat else max(0.0, 1 - _smooth(min(1.0, (d - flat) / fade)))
        self.grid[j][i] += (target - self.grid[j][i]) * w

    def _flatten_pad(self, pad):
        """A level pad at the ground's height there, or raised (or sunk) to `height`, with
        slopes of one in three at most down to the ground around it."""
        x, z = pad["at"]
        natural = self._raw_height(x, z)
        target = pad.get("height", natural)
        r = pad["radius"]
        fade = max(r * 0.5, 3 * abs(target - natural))
        for i, j, (px, pz) in self._samples_near(x, z, x, z, r + fade):
            self._blend(i, j, target, math.hypot(px - x, pz - z), r, fade)

    def _cut_roads(self, roads):
        """Levels the roads' beds so their height runs straight from point to point (the movers
        drive in straight lines between them), fading into the ground beside them. Each sample
        follows the nearest segment of any road, so bends and crossings stay level."""
        n, hypot = self.n, math.hypot
        xs = [self.corner[0] + i * self.cell[0] for i in range(n)]
        zs = [self.corner[1] + j * self.cell[1] for j in range(n)]
        nearest = {}  # sample index j * n + i -> (distance, bed height, flat width, fade)
        for road in roads:
            pts = road["points"]
            heights = self._smoothed([self._raw_height(p[0], p[1]) for p in pts], road["loop"])
            flat = road["width"] / 2 + max(self.cell)
            fade = road["width"] * 1.5
            for k in range(len(pts) if road["loop"] else len(pts) - 1):
                (ax, az), (bx, bz) = pts[k], pts[(k + 1) % len(pts)]
                ha, hb = heights[k], heights[(k + 1) % len(pts)]
                ux, uz = bx - ax, bz - az
                len2 = ux ** 2 + uz ** 2 or 1e-9
                (i0, i1), (j0, j1) = self._span(ax, az, bx, bz, flat + fade)
                for j in range(j0, j1 + 1):
                    pz = zs[j]
                    along_z = (pz - az) * uz
                    for i in range(i0, i1 + 1):
                        px = xs[i]
                        t = ((px - ax) * ux + along_z) / len2
                        t = 0.0 if t <= 0.0 else 1.0 if t >= 1.0 else t
                        d = hypot(px - (ax + ux * t), pz - (az + uz * t))
                        key = j * n + i
                        best = nearest.get(key)
                        if best is None or d < best[0]:
                            nearest[key] = (d, ha + (hb - ha) * t, flat, fade)
        grid = self.grid
        for key, (d, bed, flat, fade) in nearest.items():
            row, i = grid[key // n], key % n
            w = 1.0 if d <= flat else max(0.0, 1 - _smooth(min(1.0, (d - flat) / fade)))
            row[i] += (bed - row[i]) * w

    @staticmethod
    def _smoothed(heights, loop, passes=3):
        """Gentle changes of slope from point to point: the movers pitch into a slope slowly."""
        n = len(heights)
        for _ in range(passes):
            heights = [(heights[(k - 1) % n] + 2 * heights[k] + heights[(k + 1) % n]) / 4
                       if loop or 0 < k < n - 1 else heights[k] for k in range(n)]
        return heights

    def heights(self):
        return [h for row in self.grid for h in row]
